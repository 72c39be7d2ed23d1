#include "game/services/ads/AdsManager.h"

#include <gtest/gtest.h>

#include "BuildSettings.h"
#include "TempDataDir.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiBuilder.h"
#include "game/services/LudoAnalytics.h"
#include "game/flow/ProcessReset.h"
#include "game/session/Session.h"
#include "platform/AdNetwork.h"

namespace Kestrune::Ads {
namespace {

using Engine::GameObject;
using Platform::AdNetwork;
using TestSupport::TempDataDir;

// A caller as the wallet's add buttons are: it grants its own reward on true and ignores false.
struct RewardCaller {
    // Keeps every call in order, so that true followed by false can be told from a lone false.
    std::vector<bool> Results;
    int Coins = 0;
    // The callback holds a pointer to this object, so the caller must stay alive and in place
    // until its last call has come.
    std::function<void(bool)> Callback() {
        return [this](bool watched) {
            Results.push_back(watched);
            if (watched) Coins += 100;
        };
    }
};

class AdsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Menu", "Match"})
            m_Runner.GetEngine().RegisterScene(name, [name] {
                GameObject* canvas = Engine::UiBuilder::MakeCanvas(std::string(name) + " Canvas");
                // Something of the game under the middle of the screen, where an ad would cover it.
                Engine::UiBuilder::MakeButton(canvas, "Play", "PLAY", {0, 0}, {600, 200}, Engine::Color::White());
                GameObject::Create("Ads")->AddComponent<AdsManager>();
            });
    }
    void TearDown() override {
        AdNetwork::Reset();
        AdNetwork::SetAvailable(true);
    }

    // The menu is up and the network has finished initialising (and loaded its interstitial).
    void StartReady() {
        // A failing ASSERT_TRUE returns from this helper alone, not from the test that called it.
        m_Runner.LoadScene("Menu");
        ASSERT_TRUE(m_Runner.RunUntil([] { return AdNetwork::IsInterstitialReady(); }, 3));
    }
    void RunSeconds(double seconds) { m_Runner.RunFor(seconds); }
    // A missing file counts as no events. Each comparison adds 0 or 1 to the sum.
    int WatchAdEvents() const {
        int n = 0;
        if (!std::filesystem::exists(m_Dir.Path() / "analytics.jsonl")) return 0;
        for (const auto& e : m_Dir.ReadJsonLines("analytics.jsonl")) n += e["name"] == LudoAnalytics::EventWatchAd;
        return n;
    }
    // Gives null when there is no overlay or it has no Close child, so a test must check the
    // result before pressing.
    static Engine::Button* CloseButton() {
        GameObject* overlay = AdNetwork::OverlayObject();
        GameObject* close = overlay ? overlay->FindInChildren("Close") : nullptr;
        return close ? close->GetComponent<Engine::Button>() : nullptr;
    }

    TempDataDir m_Dir;
    Session m_Session;  // the ads manager's adapter and callback go with it, after the engine
    Engine::HeadlessRunner m_Runner{11};
};

TEST_F(AdsManagerTest, TheFirstManagerStartsTheNetworkWithTheBuildsKeyAndAllThreeUnits) {
    m_Runner.LoadScene("Menu");
    EXPECT_EQ(AdNetwork::AppKey(), BuildSettings::AdAppKey);
    // Comparing vectors checks the order of the units as well as their presence.
    EXPECT_EQ(AdNetwork::Units(), (std::vector<Platform::AdUnit>{Platform::AdUnit::RewardedVideo,
                                                                 Platform::AdUnit::Interstitial, Platform::AdUnit::Banner}));
    EXPECT_TRUE(AdNetwork::TracksNetworkState());
    EXPECT_FALSE(AdNetwork::IsInitialized());  // that takes a moment, as over a network
}

TEST_F(AdsManagerTest, RewardedVideoWatchedToTheEndGrantsOnceAndLogsOnce) {
    // The second case goes through a later scene with its own manager: it reuses the network
    // and must not hear every notification twice.
    for (bool throughLaterScene : {false, true}) {
        SCOPED_TRACE(throughLaterScene ? "after a scene change" : "first scene");
        StartReady();
        if (throughLaterScene) {
            m_Runner.LoadScene("Match");
            m_Runner.Step();
        }
        // The analytics file keeps growing over both passes, so only the difference to this count
        // belongs to the present one.
        const int eventsBefore = WatchAdEvents();
        RewardCaller caller;
        AdsManager::WatchRewardedAd(caller.Callback());
        // No frame has run since the request, so the video must be showing by the time the call
        // returns.
        ASSERT_TRUE(AdNetwork::IsRewardedVideoShowing());
        ASSERT_NE(AdNetwork::OverlayObject(), nullptr);
        // The overlay is on top: a tap in the middle no longer reaches the game's button.
        m_Runner.Step();
        EXPECT_EQ(Engine::EventSystem::Get().HandlerAt({0, 0}), nullptr);

        // Stops 0.2 s before the end; the 0.4 s further down then lands 0.2 s after it. Neither
        // check depends on the exact frame in which the video ends.
        RunSeconds(AdNetwork::RewardedSeconds - 0.2);
        EXPECT_TRUE(caller.Results.empty());
        EXPECT_TRUE(AdNetwork::IsRewardedVideoShowing());
        RunSeconds(0.4);
        EXPECT_EQ(caller.Results, (std::vector<bool>{true, false}));  // rewarded, then closed
        EXPECT_EQ(caller.Coins, 100);
        EXPECT_EQ(WatchAdEvents() - eventsBefore, 1);
        EXPECT_FALSE(AdNetwork::IsRewardedVideoShowing());
        m_Runner.Step();
        EXPECT_EQ(AdNetwork::OverlayObject(), nullptr);
        EXPECT_NE(Engine::EventSystem::Get().HandlerAt({0, 0}), nullptr);  // the game can be tapped again
    }
}

TEST_F(AdsManagerTest, RewardedVideoClosedEarlyOnlyReportsFalse) {
    StartReady();
    // Covers a close right after the request, one in the middle and one a tenth of a second before
    // the reward would be due.
    for (double closeAfter : {0.0, 2.5, AdNetwork::RewardedSeconds - 0.1}) {
        SCOPED_TRACE(closeAfter);
        RewardCaller caller;
        AdsManager::WatchRewardedAd(caller.Callback());
        RunSeconds(closeAfter);
        Engine::Button* close = CloseButton();
        ASSERT_NE(close, nullptr);
        close->Press();
        EXPECT_EQ(caller.Results, std::vector<bool>{false});
        // Another full video length from here would bring out a reward timer that the close had
        // left running.
        RunSeconds(AdNetwork::RewardedSeconds);  // nothing comes later
        EXPECT_EQ(caller.Results, std::vector<bool>{false});
        EXPECT_EQ(caller.Coins, 0);
        EXPECT_EQ(AdNetwork::OverlayObject(), nullptr);
    }
    EXPECT_EQ(WatchAdEvents(), 0);
}

TEST_F(AdsManagerTest, TwoRequestsInARowDeliverOnlyToTheSecondCallback) {
    StartReady();
    RewardCaller first, second;
    AdsManager::WatchRewardedAd(first.Callback());
    // This request gets its false at once, yet its callback takes the place of the first one. When
    // the running video ends, its true and false go there too, which makes false, true, false.
    AdsManager::WatchRewardedAd(second.Callback());  // refused at once: the first is on screen
    RunSeconds(AdNetwork::RewardedSeconds + 0.5);
    EXPECT_TRUE(first.Results.empty());
    EXPECT_EQ(second.Results, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(second.Coins, 100);
    EXPECT_EQ(WatchAdEvents(), 1);
}

TEST_F(AdsManagerTest, WithoutAnAvailableVideoTheCallbackGetsFalseAtOnce) {
    const struct Case {
        const char* name;
        bool adsOff, waitForInit, managerInScene;
    } cases[] = {
        {"--no-ads", true, true, true},
        {"network still initialising", false, false, true},
        {"no manager in any scene", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProcessState();
        AdNetwork::SetAvailable(!c.adsOff);
        if (c.managerInScene) m_Runner.LoadScene("Menu");
        if (c.waitForInit) {
            ASSERT_TRUE(m_Runner.RunUntil([] { return AdNetwork::IsInitialized(); }, 3));
        }
        RewardCaller caller;
        AdsManager::WatchRewardedAd(caller.Callback());
        EXPECT_EQ(caller.Results, std::vector<bool>{false});  // before the call returned
        EXPECT_EQ(AdNetwork::OverlayObject(), nullptr);
        RunSeconds(AdNetwork::RewardedSeconds + 1);
        EXPECT_EQ(caller.Results, std::vector<bool>{false});
        EXPECT_EQ(caller.Coins, 0);
        AdNetwork::SetAvailable(true);
    }
    EXPECT_EQ(WatchAdEvents(), 0);
}

TEST_F(AdsManagerTest, InterstitialBeforeInitialisationDoesNothing) {
    m_Runner.LoadScene("Menu");
    AdsManager::ShowInterstitial();
    m_Runner.Step();
    EXPECT_EQ(AdNetwork::OverlayObject(), nullptr);
    EXPECT_EQ(AdNetwork::InterstitialLoadRequests(), 0);  // and it asked for nothing

    // Once initialised the network loads one; that one shows and closes by itself after 2 s.
    ASSERT_TRUE(m_Runner.RunUntil([] { return AdNetwork::IsInterstitialReady(); }, 3));
    // The network's own first load counts as one request, and the total must still be one after
    // the ad is used up.
    EXPECT_EQ(AdNetwork::InterstitialLoadRequests(), 1);
    AdsManager::ShowInterstitial();
    ASSERT_TRUE(AdNetwork::IsInterstitialShowing());
    RunSeconds(AdNetwork::InterstitialSeconds - 0.2);
    EXPECT_TRUE(AdNetwork::IsInterstitialShowing());
    RunSeconds(0.4);
    EXPECT_FALSE(AdNetwork::IsInterstitialShowing());
    // Used up, and the manager never asks for another.
    AdsManager::ShowInterstitial();
    RunSeconds(1);
    EXPECT_FALSE(AdNetwork::IsInterstitialShowing());
    EXPECT_EQ(AdNetwork::InterstitialLoadRequests(), 1);
}

TEST_F(AdsManagerTest, ABannerThatFailsToLoadIsRequestedAgainUntilItShows) {
    m_Runner.LoadScene("Match");
    ASSERT_TRUE(m_Runner.RunUntil([] { return AdNetwork::IsInitialized(); }, 3));
    // Switched off only after initialisation, so it is the banner load that fails and not the
    // start-up.
    AdNetwork::SetAvailable(false);
    AdsManager::ShowBanner();
    // Long enough for the first request and at least three retries. The check is a lower bound, so
    // it does not fix the exact retry delay.
    RunSeconds(2.2);
    EXPECT_EQ(AdNetwork::BannerObject(), nullptr);
    // One request, then one more after each failed load.
    EXPECT_GE(AdNetwork::BannerLoadRequests(), 4);

    AdNetwork::SetAvailable(true);
    ASSERT_TRUE(m_Runner.RunUntil([] { return AdNetwork::BannerObject() != nullptr; }, 2));
    const int requests = AdNetwork::BannerLoadRequests();
    RunSeconds(2);
    EXPECT_EQ(AdNetwork::BannerLoadRequests(), requests);  // loaded: no more asking

    // A strip across the bottom of the screen.
    const auto rect = AdNetwork::BannerObject()->GetRectTransform()->WorldRect();
    EXPECT_FLOAT_EQ(rect.width, 1080);
    EXPECT_FLOAT_EQ(rect.height, AdNetwork::SmartBannerHeight);
    // The origin is the middle of the screen, so -960 is the lower edge of one 1920 high.
    EXPECT_FLOAT_EQ(rect.y, -960);

    // The banner must outlive the scene that asked for it and go only when HideBanner is called.
    m_Runner.LoadScene("Menu");
    m_Runner.Step();
    EXPECT_NE(AdNetwork::BannerObject(), nullptr);
    AdsManager::HideBanner();
    m_Runner.Step();
    EXPECT_EQ(AdNetwork::BannerObject(), nullptr);
}

TEST_F(AdsManagerTest, PausedAppHoldsTheVideo) {
    StartReady();
    RewardCaller caller;
    AdsManager::WatchRewardedAd(caller.Callback());
    RunSeconds(2);
    AdsManager::OnApplicationPause(true);
    EXPECT_TRUE(AdNetwork::IsPaused());
    RunSeconds(30);
    EXPECT_TRUE(AdNetwork::IsRewardedVideoShowing());
    EXPECT_TRUE(caller.Results.empty());
    AdsManager::OnApplicationPause(false);
    // Two seconds had played before the pause and the 30 s within it do not count, so the rest of
    // the video is RewardedSeconds - 2, with 0.2 s of margin.
    RunSeconds(AdNetwork::RewardedSeconds - 2 + 0.2);
    EXPECT_EQ(caller.Results, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace Kestrune::Ads
