// The manual roll through the real Game scene: the seat's button, the rewarded advertisement,
// the face picker and the one roll that shows the chosen face.
#include <string>

#include "MatchFixture.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/ui/CanvasGroup.h"
#include "game/match/ManualRollButton.h"
#include "game/match/ManualRollHandler.h"
#include "engine/core/Time.h"
#include "game/match_ui/FullScreenAdPause.h"
#include "game/widgets/Popup.h"

namespace Kestrune::TestSupport {
namespace {

using namespace Enums;
using Platform::AdNetwork;

class ManualRollTest : public MatchFixture {
protected:
    void TearDown() override {
        AdNetwork::SetAvailable(true);
        MatchFixture::TearDown();
    }
    // Each match on a new engine, as after a new start of the app: the ad network starts again.
    void StartFresh() {
        StopGame();
        ResetProcessState();
        Start(GameType::WithBot, PlayersCount::Two);
        ASSERT_TRUE(m_Runner->RunUntil([] { return AdNetwork::IsInitialized(); }, 3));
    }
    Engine::GameObject* Button() { return Seat(PlayerId::One)->ManualRollButton.Get(); }
    bool ButtonLive() {
        Engine::GameObject* b = Button();
        return b && b->GetComponent<Engine::Button>()->interactable && b->GetComponent<Engine::CanvasGroup>()->alpha == 1.0f;
    }
    ManualRollHandler* Handler() { return Eng().FindObjectOfType<ManualRollHandler>(true); }
    // Seat One moves a piece out, then the bot seat rolls a 3 with nothing to move: seat One's
    // next turn has a piece on the board.
    void ToSeatOnesSecondTurn() {
        Dice* bot = Seat(PlayerId::Three)->PlayerDice.Get();
        m_Steer = bot->OnRollStart.Subscribe([bot](PlayerId, int) { bot->PreConfigureRollIdx(2); });
        EXPECT_FALSE(ButtonLive()) << "every piece in the yard";
        EXPECT_NEAR(Button()->GetComponent<Engine::CanvasGroup>()->alpha, 0.5f, 1e-6);
        Roll(PlayerId::One, 6);
        Tap(PieceOf(PlayerId::One, 0));
        EXPECT_FALSE(ButtonLive()) << "a moving piece";
        Settle();
        Roll(PlayerId::One, 2);  // the extra roll of the six
        Tap(PieceOf(PlayerId::One, 0));
        Settle();
        ASSERT_TRUE(m_Runner->RunUntil([&] { return m_Turns.back().seat == PlayerId::One && m_Turns.size() > 3; }, 30));
        m_Runner->Step();
    }
    ManualRollButton& Manual() { return *Button()->GetComponent<ManualRollButton>(); }
    // The seat's button, then the offer's answer: the advertisement starts only from "Watch ad".
    void PressButton(bool watch = true) {
        Button()->GetComponent<Engine::Button>()->Press();
        m_Runner->Step();
        Popup* offer = Manual().Offer.Get();
        ASSERT_NE(offer, nullptr);
        m_Runner->RunFor(Popup::AnimationDuration);
        ASSERT_TRUE(offer->IsOpen()) << "the offer comes before the advertisement";
        EXPECT_FALSE(AdNetwork::IsRewardedVideoShowing());
        Engine::GameObject* answer = offer->Content->FindChild(watch ? "Watch ad" : "No thanks");
        ASSERT_NE(answer, nullptr);
        answer->GetComponent<Engine::Button>()->Press();
        m_Runner->RunFor(0.3);  // the answer's press animation
    }
    long Logged(const std::string& name) const {
        const auto events = Events();
        return std::count(events.begin(), events.end(), name);
    }

    Engine::Subscription m_Steer;
};

// A watched advertisement opens the picker; the face chosen (out-of-range choices brought into
// 1..6) is the next roll, which starts half a second after Roll, and only that one.
TEST_F(ManualRollTest, TheChosenFaceIsUsedByExactlyOneRoll) {
    struct Case {
        const char* Name;
        int Chosen;
        int Shown;
    } cases[] = {{"face 4", 4, 4}, {"index 0", 0, 1}, {"index 7", 7, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        StartFresh();
        ToSeatOnesSecondTurn();
        ASSERT_TRUE(ButtonLive()) << "seat One's turn with a piece out";

        const auto before = Events();
        const long clicksBefore = std::count(before.begin(), before.end(), "click_manual_roll");
        PressButton();
        ASSERT_TRUE(AdNetwork::IsRewardedVideoShowing());
        m_Runner->RunFor(AdNetwork::RewardedSeconds + 0.1);
        m_Runner->RunFor(Popup::AnimationDuration);
        ASSERT_TRUE(Handler()->GetComponent<Popup>()->IsOpen());

        Handler()->SetRollIndex(c.Chosen);
        Handler()->Roll();
        Dice* dice = Seat(PlayerId::One)->PlayerDice.Get();
        EXPECT_EQ(dice->GetPreConfiguredIdx(), c.Shown - 1);
        m_Runner->RunFor(ManualRollHandler::RollDelay - 0.1);
        EXPECT_EQ(dice->GetPreConfiguredIdx(), c.Shown - 1) << "not rolled before the wait";
        m_Runner->RunFor(0.1 + 0.8);
        EXPECT_EQ(Seat(PlayerId::One)->GetCurrentToken(), c.Shown);
        EXPECT_EQ(dice->GetPreConfiguredIdx(), -1) << "used up";
        const auto events = Events();
        EXPECT_EQ(std::count(events.begin(), events.end(), "click_manual_roll"), clicksBefore + 1);
        // The last event of the match so far is the manual roll, with the chosen index as an integer.
        std::ifstream in(m_DataDir / "analytics.jsonl");
        nlohmann::json manual;
        for (std::string line; std::getline(in, line);)
            if (auto e = nlohmann::json::parse(line, nullptr, false); !e.is_discarded() && e.value("name", "") == "manual_roll")
                manual = e;
        ASSERT_TRUE(manual.is_object());
        ASSERT_EQ(manual.value("parameters", nlohmann::json::array()).size(), 1u) << manual.dump();
        const auto& p = manual["parameters"][0];
        EXPECT_EQ(p.value("name", ""), "roll_index");
        EXPECT_EQ(p.value("type", ""), "integer");
        EXPECT_EQ(p.value("value", -1), c.Chosen);
    }
}

// An advertisement not watched to the end, or none to show, opens nothing and changes nothing.
TEST_F(ManualRollTest, WithoutAWatchedAdvertisementNothingHappens) {
    for (bool available : {true, false}) {
        SCOPED_TRACE(available ? "closed early" : "unavailable");
        StartFresh();
        ToSeatOnesSecondTurn();
        AdNetwork::SetAvailable(available);
        PressButton();
        if (available) AdNetwork::CloseAd();
        m_Runner->RunFor(AdNetwork::RewardedSeconds + 1);
        EXPECT_FALSE(Handler()->GetComponent<Popup>()->IsOpen());
        EXPECT_EQ(Seat(PlayerId::One)->PlayerDice->GetPreConfiguredIdx(), -1);
        EXPECT_TRUE(ButtonLive()) << "still seat One's turn";
        AdNetwork::SetAvailable(true);
    }
}

// The offer says what the advertisement gives; declining it shows none, and the press is
// logged once either way.
TEST_F(ManualRollTest, TheOfferSaysWhatTheAdGivesAndDecliningShowsNone) {
    StartFresh();
    ToSeatOnesSecondTurn();
    const long clicks = Logged("click_manual_roll");
    PressButton(false);
    EXPECT_EQ(Logged("click_manual_roll"), clicks + 1);
    Popup* offer = Manual().Offer.Get();
    EXPECT_EQ(offer->Content->FindChild("Message")->GetComponent<Engine::Text>()->text, ManualRollButton::OfferText);
    m_Runner->RunFor(Popup::AnimationDuration);
    EXPECT_FALSE(offer->IsOpen());
    EXPECT_FALSE(AdNetwork::IsRewardedVideoShowing());
    EXPECT_EQ(AdNetwork::OverlayObject(), nullptr) << "no advertisement was asked for";
    EXPECT_TRUE(ButtonLive()) << "still seat One's turn";
}

// While the advertisement covers the match, the match waits: the turn timer does not run out
// (it would move the piece) and no bot plays; afterwards the turn goes on where it was.
TEST_F(ManualRollTest, TheMatchWaitsWhileTheAdShows) {
    StartFresh();
    ToSeatOnesSecondTurn();
    const size_t turns = m_Turns.size();
    PressButton();
    ASSERT_TRUE(AdNetwork::IsRewardedVideoShowing());
    auto* pause = Eng().FindObjectOfType<FullScreenAdPause>();
    ASSERT_NE(pause, nullptr);
    const double matchTime = Eng().GetTime().time;
    // Far longer than any turn timer: an ad left on screen, then closed early.
    m_Runner->RunFor(AdNetwork::RewardedSeconds - 0.5);
    EXPECT_TRUE(pause->IsHolding());
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    EXPECT_LT(Eng().GetTime().time - matchTime, 0.1) << "the match's clock stood still";
    EXPECT_EQ(m_Turns.size(), turns) << "no turn passed behind the advertisement";
    m_Runner->RunFor(1.0);
    EXPECT_FALSE(pause->IsHolding());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    m_Runner->RunFor(Popup::AnimationDuration);
    EXPECT_TRUE(Handler()->GetComponent<Popup>()->IsOpen());
    EXPECT_EQ(m_Turns.size(), turns);
    EXPECT_TRUE(ButtonLive() || Seat(PlayerId::One)->IsManualRollEnabled()) << "seat One's turn goes on";
}

// The half-dimmed button also says plainly that it cannot be used: its badge turns grey with a
// cross, and back to green with the play sign when it can.
TEST_F(ManualRollTest, TheUnavailableButtonReadsAsUnavailable) {
    StartFresh();
    m_Runner->Step();
    EXPECT_FALSE(ButtonLive());
    EXPECT_EQ(Manual().Mark->text, ManualRollButton::UnavailableMark);
    const Engine::Color grey = Manual().Badge->color;
    ToSeatOnesSecondTurn();
    ASSERT_TRUE(ButtonLive());
    EXPECT_EQ(Manual().Mark->text, ManualRollButton::LiveMark);
    EXPECT_NE(Manual().Badge->color.r, grey.r);
}

// Pass-and-play hides the button; against bots only seat One has one.
TEST_F(ManualRollTest, OnlyThePersonAgainstBotsHasTheButton) {
    Start(GameType::Local, PlayersCount::Four);
    EXPECT_EQ(Seat(PlayerId::One)->ManualRollButton.Get(), nullptr);
    EXPECT_EQ(Eng().FindObjectOfType<ManualRollButton>(), nullptr);
    Start(GameType::WithBot, PlayersCount::Four);
    for (PlayerId id : {PlayerId::Two, PlayerId::Three, PlayerId::Four})
        EXPECT_EQ(Seat(id)->ManualRollButton.Get(), nullptr);
    EXPECT_NE(Eng().FindObjectOfType<ManualRollButton>(), nullptr);
}

TEST_F(ManualRollTest, PickerPictureIsDrawnAndSaved) {
    Start(GameType::WithBot, PlayersCount::Two);
    auto r = std::make_unique<Engine::OffscreenRenderer>(540, 960);
    Engine::OffscreenRenderer* off = r.get();
    ASSERT_TRUE(off->Ok()) << off->Error();
    Engine::RenderService::Get().SetRenderer(std::move(r));
    Handler()->Open();
    m_Runner->RunFor(Popup::AnimationDuration + 0.1);
    Handler()->GetGameObject().FindInChildren("Face 5")->GetComponent<Engine::Button>()->Press();
    m_Runner->RunFor(0.4);
    EXPECT_EQ(Handler()->GetRollIndex(), 5);
    ASSERT_TRUE(off->SavePng(ScreenshotDir() / "manual-roll.png")) << off->Error();
}

}  // namespace
}  // namespace Kestrune::TestSupport
