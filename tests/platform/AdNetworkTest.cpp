#include "platform/AdNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/ui/Button.h"

namespace Kestrune::Platform {
namespace {

const std::vector<AdUnit> AllUnits{AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner};

// Every notification the network raises, in order, as one line each.
class AdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Subscriptions.push_back(AdNetwork::OnInitializationCompleted.Subscribe([this] { m_Heard.push_back("initialised"); }));
        m_Subscriptions.push_back(AdNetwork::OnRewardedVideoRewarded.Subscribe([this] { m_Heard.push_back("rewarded"); }));
        m_Subscriptions.push_back(AdNetwork::OnRewardedVideoClosed.Subscribe([this] { m_Heard.push_back("closed"); }));
        m_Subscriptions.push_back(
            AdNetwork::OnRewardedVideoUnavailable.Subscribe([this] { m_Heard.push_back("unavailable"); }));
        // The message is dropped here and for the banner, so its wording can change without
        // breaking the expected lists.
        m_Subscriptions.push_back(AdNetwork::OnRewardedVideoShowFailed.Subscribe(
            [this](const std::string&) { m_Heard.push_back("show failed"); }));
        m_Subscriptions.push_back(
            AdNetwork::OnBannerLoadFailed.Subscribe([this](const std::string&) { m_Heard.push_back("banner failed"); }));
        m_Subscriptions.push_back(
            AdNetwork::OnInterstitialClosed.Subscribe([this] { m_Heard.push_back("interstitial closed"); }));
    }
    void TearDown() override {
        // Reset runs while the fixture's members still exist, so a notification raised during it
        // would still find its list. Availability is static as well and is switched back for the
        // next test.
        AdNetwork::Reset();
        AdNetwork::SetAvailable(true);
    }
    void InitAndWait(const std::vector<AdUnit>& units = AllUnits) {
        AdNetwork::Init("0123abcde", units);
        ASSERT_TRUE(m_Runner.RunUntil([] { return AdNetwork::IsInitialized(); }, 2));
        // The "initialised" entry is dropped, so the lists in the tests hold just what came after
        // start-up.
        m_Heard.clear();
    }

    // Declared first and so destroyed last: the engine outlives the subscriptions.
    Engine::HeadlessRunner m_Runner{5};
    std::vector<Engine::Subscription> m_Subscriptions;
    std::vector<std::string> m_Heard;
};

TEST_F(AdNetworkTest, RewardedVideoEndsWithRewardedThenClosedOrClosedOnly) {
    const struct Case {
        const char* name;
        double closeAfter;  // < 0: watched to the end
        std::vector<std::string> heard;
    } cases[] = {
        {"watched to the end", -1, {"rewarded", "closed"}},
        {"closed at once", 0, {"closed"}},
        {"closed with a second left", AdNetwork::RewardedSeconds - 1, {"closed"}},
    };
    InitAndWait();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Heard.clear();
        ASSERT_TRUE(AdNetwork::IsRewardedVideoAvailable());
        AdNetwork::ShowRewardedVideo();
        EXPECT_FALSE(AdNetwork::IsRewardedVideoAvailable());  // one on screen at a time
        if (c.closeAfter >= 0) {
            // Zero seconds is allowed and means the button is pressed before any frame has run.
            m_Runner.RunFor(c.closeAfter);
            AdNetwork::OverlayObject()->FindInChildren("Close")->GetComponent<Engine::Button>()->Press();
        }
        // After an early close this still runs the full length, so a late "rewarded" would be
        // heard. The extra half second also lets the next advertisement become available for the
        // following case.
        m_Runner.RunFor(AdNetwork::RewardedSeconds + 0.5);
        EXPECT_EQ(m_Heard, c.heard);
        EXPECT_FALSE(AdNetwork::IsRewardedVideoShowing());
    }
}

TEST_F(AdNetworkTest, NothingIsShownBeforeInitialisationOrWithAdsOff) {
    // Before initialising, and with an empty key the network never gets there.
    AdNetwork::Init("", AllUnits);
    // Longer than the two seconds within which a good key must succeed.
    m_Runner.RunFor(3);
    EXPECT_FALSE(AdNetwork::IsInitialized());
    AdNetwork::ShowRewardedVideo();
    AdNetwork::ShowInterstitial();
    // The one entry comes from the rewarded video; an interstitial that isn't ready raises nothing
    // that is recorded here.
    EXPECT_EQ(m_Heard, std::vector<std::string>{"show failed"});
    EXPECT_EQ(AdNetwork::OverlayObject(), nullptr);
    // Clears the start with the empty key before the network is initialised again with a real one.
    AdNetwork::Reset();

    InitAndWait();
    AdNetwork::LoadInterstitial();
    m_Runner.RunFor(1);
    ASSERT_TRUE(AdNetwork::IsInterstitialReady());
    AdNetwork::SetAvailable(false);  // switching off drops what was ready and says so
    EXPECT_FALSE(AdNetwork::IsInterstitialReady());
    EXPECT_FALSE(AdNetwork::IsRewardedVideoAvailable());
    AdNetwork::ShowRewardedVideo();
    AdNetwork::LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
    m_Runner.RunFor(1);
    // In order: switching off reports "unavailable", the rewarded video then fails to show, and
    // the banner fails to load. The lost interstitial adds no entry.
    EXPECT_EQ(m_Heard, (std::vector<std::string>{"unavailable", "show failed", "banner failed"}));
    EXPECT_EQ(AdNetwork::OverlayObject(), nullptr);
    EXPECT_EQ(AdNetwork::BannerObject(), nullptr);
}

TEST_F(AdNetworkTest, InterstitialClosesByItselfAndIsUsedUp) {
    InitAndWait({AdUnit::Interstitial});
    EXPECT_FALSE(AdNetwork::IsRewardedVideoAvailable());  // that unit was not asked for
    // Unlike the rewarded video, which is available after initialising, an interstitial has to be
    // requested.
    AdNetwork::LoadInterstitial();
    EXPECT_FALSE(AdNetwork::IsInterstitialReady());  // loading takes a moment
    m_Runner.RunFor(AdNetwork::LoadSeconds + 0.1);
    ASSERT_TRUE(AdNetwork::IsInterstitialReady());
    AdNetwork::ShowInterstitial();
    EXPECT_TRUE(AdNetwork::IsInterstitialShowing());
    EXPECT_FALSE(AdNetwork::IsInterstitialReady());
    // The two runs check 0.1 s before and 0.1 s after the end, which pins the closing time without
    // relying on an exact frame.
    m_Runner.RunFor(AdNetwork::InterstitialSeconds - 0.1);
    EXPECT_TRUE(AdNetwork::IsInterstitialShowing());
    m_Runner.RunFor(0.2);
    EXPECT_FALSE(AdNetwork::IsInterstitialShowing());
    EXPECT_EQ(m_Heard, std::vector<std::string>{"interstitial closed"});
    AdNetwork::ShowInterstitial();  // nothing loaded any more
    EXPECT_FALSE(AdNetwork::IsInterstitialShowing());
}

TEST_F(AdNetworkTest, ItsCanvasOutlivesSceneLoadsAndStaysOnTop) {
    // The scene is empty, so a banner or overlay found after the load can't have come from it.
    m_Runner.GetEngine().RegisterScene("Next", [] {});
    InitAndWait();
    AdNetwork::LoadBanner(BannerSize::Smart, BannerPosition::Top);
    m_Runner.RunFor(1);
    AdNetwork::ShowRewardedVideo();
    m_Runner.LoadScene("Next");
    m_Runner.RunFor(1);
    ASSERT_NE(AdNetwork::BannerObject(), nullptr);
    ASSERT_TRUE(AdNetwork::IsRewardedVideoShowing());
    // The banner sits at the top edge when asked there, under the full-screen advertisement.
    EXPECT_FLOAT_EQ(AdNetwork::BannerObject()->GetRectTransform()->WorldRect().Max().y, 960);
    // Siblings are drawn in index order, so the higher index puts the advertisement over the
    // banner.
    EXPECT_GT(AdNetwork::OverlayObject()->SiblingIndex(), AdNetwork::BannerObject()->SiblingIndex());
}

}  // namespace
}  // namespace Kestrune::Platform
