/*
 * Drives the coin, gem and XP displays through a headless engine and compares what they show with
 * the wallet and the save record. The fixture fills the record first, then loads a scene whose
 * builder creates the displays and hands their pointers to the tests. Tests then change the wallet
 * or inject taps, advance the clock, and read texts, scale, particles, sound and logged events.
 * The ad network's switches and the save record are shared static state, so the fixture prepares
 * them before a test and puts the ad switches back after it.
 */
#include <cmath>
#include <string>

#include "../match/GameFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/ui/UiBuilder.h"
#include "game/widgets/ParticleBurst.h"
#include "game/persistence/SaveData.h"
#include "game/scenes/WalletDisplayBuilder.h"
#include "game/services/ads/AdsManager.h"
#include "game/wallet/CoinsManager.h"
#include "game/menus/wallet/CoinsUI.h"
#include "game/wallet/GemsManager.h"
#include "game/menus/wallet/GemsUI.h"
#include "game/menus/wallet/PlayerXpUI.h"
#include "game/menus/wallet/RewardOfferPopup.h"
#include "game/widgets/Popup.h"
#include "platform/AdNetwork.h"

namespace Kestrune::TestSupport {
namespace {

using DataPersistence::SaveData;
using Managers::CoinsManager;
using Managers::GemsManager;
using Platform::AdNetwork;

// The displays as a screen builds them, on the game's real save record (an offline start-up in a
// folder of the test's own), with the ad network's stand-in.
class WalletDisplaysTest : public GameFixture {
protected:
    // The order matters: the base fixture prepares the save record, the balances are written into
    // it, and the scene is loaded last, so the displays start from 500, 20 and 42. The tests rely
    // on these exact numbers.
    void SetUp() override {
        GameFixture::SetUp();
        SaveData::State().Currency = {500, 20};
        SaveData::State().Player.XP = 42;
        m_Runner = std::make_unique<Engine::HeadlessRunner>(3);
        PrepareEngine(m_Runner->GetEngine());
        // The builder runs as part of loading the scene and fills the fixture's pointers through
        // the captured `this`; until then they are null.
        m_Runner->GetEngine().RegisterScene("Wallet", [this] {
            Engine::GameObject* canvas = Engine::UiBuilder::MakeCanvas("Canvas");
            coins = WalletDisplayBuilder::MakeCoins(canvas, CoinsAt);
            gems = WalletDisplayBuilder::MakeGems(canvas, GemsAt);
            xp = WalletDisplayBuilder::MakeXp(canvas, {0, 0});
            Engine::GameObject::Create("Ads Manager")->AddComponent<Ads::AdsManager>();
        });
        m_Runner->LoadScene("Wallet");
        m_Runner->Step();
    }
    // These two switches are static and outlive the fixture, so a test that stopped halfway
    // through a case would otherwise pass its ad settings on to the next test.
    void TearDown() override {
        AdNetwork::SetAvailable(true);
        AdNetwork::SetClosedBeforeRewarded(false);
        GameFixture::TearDown();
    }
    static std::string Shown(const UI::CountUI* ui) { return ui->CountText->text; }
    // Counts exact matches of the name; each comparison adds 0 or 1.
    int Logged(const std::string& name) const {
        int n = 0;
        for (const auto& e : Events()) n += e == name;
        return n;
    }
    // The plus button is found by offset from the display's centre: half the width to the right
    // edge, then 44 units back in. A change to the button's place in the builder has to be
    // followed here.
    void TapPlus(Engine::Vec2 displayAt) {
        Engine::Input::Get().InjectTap(displayAt + Engine::Vec2{WalletDisplayBuilder::Width / 2 - 44, 0});
        m_Runner->RunFor(0.4);  // the button's press animation runs before its action
    }
    // The display's offer, open, says what the advertisement gives; `answer` ("Watch" or "No
    // Thanks") is tapped on it.
    void Answer(UI::RewardOfferPopup& offer, const std::string& said, const char* answer) {
        // The popup has to finish its opening animation before its state is checked and its button
        // tapped.
        m_Runner->RunFor(Popup::AnimationDuration + 0.1);
        ASSERT_TRUE(offer.GetComponent<Popup>()->IsOpen());
        EXPECT_EQ(offer.MessageText->text, said);
        EXPECT_FALSE(AdNetwork::IsRewardedVideoShowing()) << "no video before the answer";
        Engine::GameObject* button = offer.GetGameObject().FindInChildren(answer);
        ASSERT_TRUE(button);
        const Engine::Vec3 p = button->GetTransform().Position();
        Engine::Input::Get().InjectTap({p.x, p.y});
        m_Runner->RunFor(0.4);
    }

    static constexpr Engine::Vec2 CoinsAt{-250, 700};
    static constexpr Engine::Vec2 GemsAt{250, 700};
    UI::CoinsUI* coins = nullptr;
    UI::GemsUI* gems = nullptr;
    UI::PlayerXpUI* xp = nullptr;
};

TEST(CountUI, CountsToTheNearestWholeNumberWithHalvesToEven) {
    struct Case {
        int From, To;
        float Elapsed;
        int Shown;
    } cases[] = {
        {0, 5, 0.25f, 2},      // 2.5
        {0, 7, 0.25f, 4},      // 3.5
        {0, 1, 0.25f, 0},      // 0.5
        {0, 3, 0.25f, 2},      // 1.5
        {10, 0, 0.25f, 5},     // counting down
        {500, 600, 0.1f, 520},
        {500, 600, 0.0f, 500},
        {500, 600, 0.7f, 600},  // past the end: the new value
        {-3, 3, 0.25f, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(UI::CountUI::CountAt(c.From, c.To, c.Elapsed), c.Shown) << c.From << "->" << c.To << " at " << c.Elapsed;
}

// Each change counts over half a second, frame by frame, with the swell of the display; only a
// rise throws particles.
TEST_F(WalletDisplaysTest, ADisplayCountsToEachNewValueAndSparklesOnlyWhenItRises) {
    // The cases share one wallet and build on each other: 500 rises to 900, falls to 750, then
    // rises to 753.
    struct Case {
        const char* Name;
        int Change;  // coins added (negative: spent)
        bool Particles;
    } cases[] = {{"a reward", 400, true}, {"a spend", -150, false}, {"a small rise", 3, true}};
    EXPECT_EQ(Shown(coins), "500");
    EXPECT_EQ(Shown(gems), "20");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const int from = CoinsManager::Get();
        const int to = from + c.Change;
        const int bursts = coins->Particles->PlayCount();
        if (c.Change > 0)
            CoinsManager::Add(c.Change);
        else
            CoinsManager::Use(-c.Change);
        // No frame has run since the change, so the burst must have been started within the wallet
        // call itself.
        EXPECT_EQ(coins->Particles->PlayCount(), bursts + (c.Particles ? 1 : 0));
        // The count shows its first number at once, then one step of the clock per frame.
        EXPECT_EQ(Shown(coins), std::to_string(from));
        // Time is summed from the runner's own step, so each expected number is worked out for the
        // moment the display has reached.
        float elapsed = 0;
        float largest = 1;
        for (;;) {
            m_Runner->Step();
            elapsed += m_Runner->FixedDelta();
            // Taken before the loop can break, so the last frame counts towards the peak as well.
            largest = std::max(largest, coins->GetTransform().LocalScale().x);
            if (elapsed >= UI::CountUI::UpdateDuration) break;
            EXPECT_EQ(Shown(coins), std::to_string(UI::CountUI::CountAt(from, to, elapsed))) << "after " << elapsed << " s";
        }
        EXPECT_EQ(Shown(coins), std::to_string(to));
        EXPECT_EQ(coins->CurrentCount(), to);
        EXPECT_NEAR(largest, UI::CountUI::PulseScale, 1e-4);
        // Leaves the swell time to settle back to normal size before the next case measures its
        // own peak.
        m_Runner->RunFor(0.2);
        EXPECT_NEAR(coins->GetTransform().LocalScale().x, 1.0f, 1e-4);
        EXPECT_EQ(Shown(gems), "20") << "the other display did not move";
    }
}

// The plus buttons: the event on every press; coins +100 or gems +10 and the reward sound only
// for an advertisement watched to the end, whichever of "rewarded" and "closed" comes first; a
// closed or unavailable advertisement changes nothing.
TEST_F(WalletDisplaysTest, ThePlusButtonsPayOnlyForAWatchedAdvertisement) {
    ASSERT_TRUE(m_Runner->RunUntil([] { return AdNetwork::IsInitialized(); }, 3));
    enum class Ending { Watched, WatchedClosedFirst, ClosedEarly, NoAds, Declined };
    struct Case {
        const char* Name;
        bool Coins;
        Ending How;
        int Gain;
    } cases[] = {
        {"coins watched", true, Ending::Watched, 100},
        {"coins watched, closed reported first", true, Ending::WatchedClosedFirst, 100},
        {"coins closed early", true, Ending::ClosedEarly, 0},
        {"coins without ads", true, Ending::NoAds, 0},
        {"gems watched", false, Ending::Watched, 10},
        {"gems watched, closed reported first", false, Ending::WatchedClosedFirst, 10},
        {"gems without ads", false, Ending::NoAds, 0},
        {"coins declined", true, Ending::Declined, 0},
    };
    int presses[2] = {0, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both switches are set anew in every case, so none inherits the ending of the one before.
        AdNetwork::SetAvailable(c.How != Ending::NoAds);
        AdNetwork::SetClosedBeforeRewarded(c.How == Ending::WatchedClosedFirst);
        const int before = c.Coins ? CoinsManager::Get() : GemsManager::Get();
        const int earnings = SaveData::State().Player.TotalEarnings;
        // The two display types need a common base for the conditional; casting one side lets the
        // other convert.
        UI::CountUI* display = c.Coins ? static_cast<UI::CountUI*>(coins) : gems;
        auto* sound = display->GetComponent<Engine::AudioSource>();
        // Silences a reward sound left from an earlier case, which would otherwise pass for this
        // one's.
        sound->Stop();

        TapPlus(c.Coins ? CoinsAt : GemsAt);
        ++presses[c.Coins ? 0 : 1];
        UI::RewardOfferPopup* offer = c.Coins ? coins->Offer.Get() : gems->Offer.Get();
        ASSERT_TRUE(offer);
        const int reward = c.Coins ? 100 : 10;
        const char* unit = c.Coins ? "coins" : "gems";
        Answer(*offer, UI::RewardOfferPopup::OfferLine(reward, unit), c.How == Ending::Declined ? "No Thanks" : "Watch");
        EXPECT_EQ(AdNetwork::IsRewardedVideoShowing(), c.How != Ending::NoAds && c.How != Ending::Declined);
        // Closes the video before its running time has passed, so no reward is due.
        if (c.How == Ending::ClosedEarly) AdNetwork::CloseAd();
        m_Runner->RunFor(AdNetwork::RewardedSeconds + 0.2);

        const int after = c.Coins ? CoinsManager::Get() : GemsManager::Get();
        EXPECT_EQ(after, before + c.Gain);
        EXPECT_EQ(sound->IsPlaying(), c.Gain > 0) << "the reward sound";
        // Afterwards the popup says what the video gave; declined, it stays closed.
        EXPECT_EQ(offer->GetComponent<Popup>()->IsOpen(), c.How != Ending::Declined);
        if (c.How != Ending::Declined) {
            EXPECT_EQ(offer->MessageText->text,
                      c.Gain > 0 ? UI::RewardOfferPopup::GivenLine(reward, unit) : UI::RewardOfferPopup::NothingLine);
            // The result message leaves the popup open; it is closed so that the next case starts
            // without it.
            offer->Close();
        }
        // Lifetime earnings follow coins alone; a gem reward leaves them as they were.
        EXPECT_EQ(SaveData::State().Player.TotalEarnings, earnings + (c.Coins ? c.Gain : 0));
        // A further second would reveal a second payment, as a watched video reports both
        // "rewarded" and "closed".
        m_Runner->RunFor(1);
        EXPECT_EQ(c.Coins ? CoinsManager::Get() : GemsManager::Get(), after) << "paid once";
        // Gives the network time to load a video again, which the next case needs, above all after
        // the one without ads.
        AdNetwork::SetAvailable(true);
        m_Runner->RunFor(AdNetwork::LoadSeconds + 0.2);
    }
    // Every press counts, also those declined or without ads: five for coins and three for gems.
    EXPECT_EQ(Logged("click_coins_add"), presses[0]);
    EXPECT_EQ(Logged("click_gems_add"), presses[1]);
}

// Both displays halfway through a count-up, swollen, with the coin's particles in the air.
TEST_F(WalletDisplaysTest, CountUpPictureIsDrawnAndSaved) {
    auto r = std::make_unique<Engine::OffscreenRenderer>(540, 960);
    // The render service takes ownership below, so this plain pointer is kept for saving the
    // picture afterwards.
    Engine::OffscreenRenderer* off = r.get();
    ASSERT_TRUE(off->Ok()) << off->Error();
    Engine::RenderService::Get().SetRenderer(std::move(r));
    CoinsManager::Add(400);
    GemsManager::Add(10);
    // Stops at about 0.25 s, where the coins stand near 700; the two checks rule out a picture of
    // either end of the count.
    m_Runner->RunFor(UI::CountUI::UpdateDuration / 2);
    EXPECT_NE(Shown(coins), "500");
    EXPECT_NE(Shown(coins), "900");
    ASSERT_TRUE(off->SavePng(ScreenshotDir() / "wallet-count-up.png")) << off->Error();
}

// The record is changed directly while the display is live; a second later it must still show the
// number read at the start.
TEST_F(WalletDisplaysTest, TheXpDisplayReadsOnce) {
    EXPECT_EQ(Shown(xp), "42");
    SaveData::State().Player.XP = 43;
    m_Runner->RunFor(1);
    EXPECT_EQ(Shown(xp), "42");
}

}  // namespace
}  // namespace Kestrune::TestSupport
