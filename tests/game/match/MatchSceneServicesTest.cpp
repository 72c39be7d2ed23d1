#include <gtest/gtest.h>

#include <algorithm>

#include "MatchFixture.h"
#include "engine/ui/Button.h"
#include "game/match_ui/ConfirmExitPopup.h"
#include "game/widgets/Popup.h"
#include "game/match_ui/TimeSpentDisplay.h"

namespace Kestrune {
namespace {

using Enums::PlayerId;
using Platform::AdNetwork;
using SceneServicesTest = TestSupport::MatchFixture;

bool Has(const std::vector<std::string>& events, const std::string& e) {
    return std::find(events.begin(), events.end(), e) != events.end();
}

void Press(const char* name) {
    Engine::GameObject* g = Engine::GameObject::Find(name);
    ASSERT_NE(g, nullptr) << name;
    g->GetComponent<Engine::Button>()->Press();
}

// The banner shows for the match and goes with it; the in-match menu logs its two entries.
TEST_F(SceneServicesTest, TheBannerLastsAsLongAsTheMatchAndTheMenuLogsItsEntries) {
    Start(Enums::GameType::WithBot, Enums::PlayersCount::Two);
    m_Runner->RunFor(1.0);  // the ad network starts, then the banner loads
    EXPECT_GE(AdNetwork::BannerLoadRequests(), 1);
    EXPECT_NE(AdNetwork::BannerObject(), nullptr);

    Press("Menu Button");
    Press("Settings");
    Press("Menu Button");
    Press("Leave");
    const auto events = Events();
    EXPECT_TRUE(Has(events, "click_settings location=game_menu"));
    EXPECT_TRUE(Has(events, "click_leave_game location=game_menu"));

    // Another scene replaces the match: the banner is removed.
    Eng().RegisterScene("Elsewhere", [] { Engine::GameObject::Create("Nothing"); });
    Eng().LoadScene("Elsewhere");
    m_Runner->StepFrames(2);
    EXPECT_EQ(AdNetwork::BannerObject(), nullptr);
}

// "Stay" closes the leave dialog; "Leave" shows the interstitial that is ready and goes straight
// back to the start screen.
TEST_F(SceneServicesTest, TheLeaveDialogStaysOrLeavesAfterAnInterstitial) {
    Start(Enums::GameType::WithBot, Enums::PlayersCount::Four);
    Eng().RegisterScene("3. Start", [] { Engine::GameObject::Create("Start Screen"); });
    ASSERT_TRUE(m_Runner->RunUntil([] { return AdNetwork::IsInterstitialReady(); }, 3));
    auto* exit = Eng().FindObjectOfType<ConfirmExitPopup>(true);
    ASSERT_NE(exit, nullptr);

    Press("Menu Button");
    Press("Leave");
    m_Runner->RunFor(0.6);
    EXPECT_TRUE(exit->IsOpen());
    exit->OnClickNo();
    m_Runner->RunFor(0.6);
    EXPECT_FALSE(exit->IsOpen());
    EXPECT_EQ(Eng().ActiveScene(), GameScene::Name);

    Press("Menu Button");
    Press("Leave");
    m_Runner->RunFor(0.6);
    exit->OnClickYes();
    m_Runner->Step();
    EXPECT_EQ(Eng().ActiveScene(), "3. Start");
    EXPECT_TRUE(AdNetwork::IsInterstitialShowing());
    const auto events = Events();
    EXPECT_TRUE(Has(events, "click_leave_game_cancel"));
    EXPECT_TRUE(Has(events, "click_leave_game_confirm"));
}

// A match left while a captured piece flies home leaves no flag behind: the next match rolls.
TEST_F(SceneServicesTest, LeavingWhileAPieceFliesHomeDoesNotHoldUpTheNextMatch) {
    Start(Enums::GameType::Local, Enums::PlayersCount::Two);
    Eng().RegisterScene("3. Start", [] { Engine::GameObject::Create("Start Screen"); });
    Place(PlayerId::One, 0, 4);
    Place(PlayerId::Three, 0, 36);  // cell 122, Blue's path position 9
    Roll(PlayerId::One, 6);
    Tap(PieceOf(PlayerId::One, 0));
    ASSERT_TRUE(m_Runner->RunUntil([] { return GamePlay::WaitForBackOff(); }, 5));
    ASSERT_NE(GamePlay::CurrentPiece(), nullptr);
    Eng().LoadScene("3. Start");  // the leave dialog's way out
    m_Runner->Step();
    EXPECT_FALSE(GamePlay::WaitForBackOff());
    EXPECT_EQ(GamePlay::CurrentPiece(), nullptr);

    GameManager::SetGameType(Enums::GameType::Local);
    Eng().LoadScene(GameScene::Name);
    m_Runner->Step();
    Roll(PlayerId::One, 3);
    EXPECT_EQ(Seat(PlayerId::One)->GetCurrentToken(), 3);
}

// The stars of the safe cells point up whichever way the board turns for the local colour.
TEST_F(SceneServicesTest, SafeCellStarsStayUprightForEveryLocalColour) {
    for (int c = 0; c < 4; ++c) {
        const auto color = static_cast<Enums::PlayerColor>(c);
        SCOPED_TRACE(Enums::ToString(color));
        Start(Enums::GameType::Local, Enums::PlayersCount::Four, color);
        const auto safe = Engine::GameObject::FindGameObjectsWithTag("Safe");
        ASSERT_EQ(safe.size(), 8u);
        for (Engine::GameObject* cell : safe) {
            Engine::GameObject* star = cell->FindChild("Star");
            ASSERT_NE(star, nullptr) << cell->Name();
            const Engine::Vec3 up = star->GetTransform().Rotation().Rotate({0, 1, 0});
            EXPECT_NEAR(up.x, 0, 1e-4) << cell->Name();
            EXPECT_NEAR(up.y, 1, 1e-4) << cell->Name();
        }
    }
}

// The match clock counts game time in minutes and seconds and stops when the match ends.
TEST_F(SceneServicesTest, TheMatchClockCountsUntilTheMatchEnds) {
    Start(Enums::GameType::Local, Enums::PlayersCount::Two);
    auto* clock = Eng().FindObjectOfType<TimeSpentDisplay>();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(TimeSpentDisplay::Format(65.9f), "01:05");
    EXPECT_EQ(TimeSpentDisplay::Format(6000.0f), "100:00");
    m_Runner->RunFor(65.9);
    EXPECT_EQ(clock->GetShownText(), "01:05");
    // Seat One brings its four pieces home one by one (each finish rolls again): the match is over.
    for (int i = 0; i < 4; ++i) Place(PlayerId::One, i, 56);
    for (int i = 0; i < 4; ++i) {
        Roll(PlayerId::One, 1);
        Tap(PieceOf(PlayerId::One, i));
        Settle();
    }
    ASSERT_FALSE(clock->IsRunning());
    const std::string shown = clock->GetShownText();
    m_Runner->RunFor(3);
    EXPECT_EQ(clock->GetShownText(), shown);
}

}  // namespace
}  // namespace Kestrune
