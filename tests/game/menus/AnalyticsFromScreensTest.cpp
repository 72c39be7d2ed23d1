// What a player's taps leave in the analytics log: each row is one thing done in the real scenes,
// and the literal event (with its text parameters) it must add to analytics.jsonl.
#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../match/MatchBoard.h"
#include "MenuFixture.h"
#include "game/match/GamePlay.h"
#include "game/menus/PlayerNameEditHandler.h"
#include "game/persistence/SaveData.h"
#include "game/scenes/GameScene.h"
#include "game/widgets/Popup.h"
#include "platform/AdNetwork.h"

namespace Kestrune::TestSupport {
namespace {

using Enums::PlayerId;
using Platform::AdNetwork;

// Declared ahead because Row's action takes the fixture and the fixture in turn takes Row as its
// parameter.
class AnalyticsFromScreens;

struct Row {
    // Also becomes the last part of the generated test name, so it must be unique and made of
    // letters, digits or underscores.
    const char* Name;  // the test's name: what the player does
    std::function<void(AnalyticsFromScreens&)> Act;
    const char* Event;  // "name" or "name parameter=value"
};
// Found by GoogleTest through the argument's type, so messages show the row's name instead of its
// raw bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.Name; }

// Joins the menu helpers with the board helpers. The using lines make the inherited helpers
// public, since the lambdas in Rows call them from outside the class.
class AnalyticsFromScreens : public MenuFixture, public MatchBoard, public ::testing::WithParamInterface<Row> {
public:
    using MenuFixture::Press;
    using MenuFixture::RunFor;
    using MenuFixture::TapOn;

    void OpenStart(int coins = 1000) {
        // The balance is saved before the scene is loaded, so the start screen opens with it. The
        // wait for the ad network at the end keeps rows that need an ad from running too early.
        DataPersistence::SaveData::State().Currency.Coins = coins;
        DataPersistence::SaveData::SaveLocal();
        m_Runner->LoadScene("3. Start");
        m_Runner->Step();
        ASSERT_TRUE(m_Runner->RunUntil([] { return AdNetwork::IsInitialized(); }, 3));
    }
    void OpenMenu() {
        OpenStart();
        Press("Menu Button");
        RunFor(0.3);
    }
    void OpenProfile() {
        OpenStart();
        TapOn("Profile Tab");
        RunFor(0.8);
    }
    // Pass and play for two from the menu, up to seat One's first roll.
    void StartPassAndPlay() {
        OpenStart();
        Press("Pass and play");
        // The player-count popup must have finished opening before its buttons are tapped.
        RunFor(Popup::AnimationDuration + 0.05);
        TapOn("2");
        Press("Start");
        ASSERT_TRUE(m_Runner->RunUntil([&] { return E().ActiveScene() == GameScene::Name; }, 4));
        ASSERT_EQ(GameManager::GetPlayerCount(), Enums::PlayersCount::Two);
        // The board helpers work through this pointer, which does not own the runner; it is set
        // once the match scene is active and before any roll.
        Runner = m_Runner.get();
        RunFor(1.0);
    }
    void OpenMatchMenu() {
        StartPassAndPlay();
        Press("Menu Button");
    }
    // Seat Three's pieces wait a square from home: seat One rolls a 3, then Three four 1s.
    void LoseToSeatThree() {
        StartPassAndPlay();
        // All four pieces stand on 56, so a roll of 1 takes each to 57, which is home.
        for (int i = 0; i < 4; ++i) Place(PlayerId::Three, i, 56);
        bool ended = false;
        // The handler writes to the local flag by reference, so the subscription must not outlive
        // this method.
        auto sub = GamePlay::OnGameEnd.Subscribe([&ended](Player*) { ended = true; });
        Roll(PlayerId::One, 3);
        Settle();
        // The turn stays with Three after each piece gets home, so One never rolls in between. The
        // flag stops the loop as soon as the match is over.
        for (int i = 0; i < 4 && !ended; ++i) {
            Roll(PlayerId::Three, 1);
            Tap(PieceOf(PlayerId::Three, i));
            Settle();
        }
        m_Runner->RunUntil([&] { return ended; }, 60);
        ASSERT_TRUE(ended) << "the match did not end";
        RunFor(Popup::AnimationDuration + 0.1);
    }
    UI::PlayerNameEditHandler& NameEditor() { return *E().FindObjectOfType<UI::PlayerNameEditHandler>(); }
};

const Row Rows[] = {
    {"PassAndPlay", [](AnalyticsFromScreens& t) { t.OpenStart(); t.Press("Pass and play"); }, "click_play_local"},
    {"PlayVsBots", [](AnalyticsFromScreens& t) { t.OpenStart(); t.Press("Play vs bots"); }, "click_play_offline"},
    {"PlayOnline", [](AnalyticsFromScreens& t) { t.OpenStart(); t.Press("Play online"); }, "click_play_online"},
    {"MenuSettings", [](AnalyticsFromScreens& t) { t.OpenMenu(); t.Press("Settings"); }, "click_settings location=start"},
    {"EditTheName", [](AnalyticsFromScreens& t) { t.OpenProfile(); t.Press("Edit Name"); }, "profile_name_edit"},
    {"SaveANewName",
     [](AnalyticsFromScreens& t) {
         t.OpenProfile();
         t.Press("Edit Name");
         // Pressing the same button again saves. The surrounding spaces must be trimmed: "
         // Kestrel Rider " is logged as "Kestrel Rider".
         t.NameEditor().InputObject->SetText("  Kestrel Rider ");
         t.Press("Edit Name");
     },
     "profile_name_save name=Kestrel Rider"},
    {"WatchTheEntryAd",
     [](AnalyticsFromScreens& t) {
         // With no coins the entry cannot be paid, so pressing Start leads to the offer to watch
         // an ad.
         t.OpenStart(0);
         t.Press("Play vs bots");
         t.RunFor(Popup::AnimationDuration + 0.05);
         t.Press("Start");
         t.RunFor(Popup::AnimationDuration);
         t.Press("Watch");
         t.RunFor(AdNetwork::RewardedSeconds + 0.2);
     },
     "watch_ad"},
    {"RollTheDie",
     [](AnalyticsFromScreens& t) {
         t.StartPassAndPlay();
         // Presses the die's own button instead of using Roll, because the event belongs to the
         // player's tap.
         t.Seat(PlayerId::One)->PlayerDice->GetComponent<Engine::Button>()->Press();
         t.RunFor(0.8);
     },
     "click_roll"},
    {"MatchMenuSettings", [](AnalyticsFromScreens& t) { t.OpenMatchMenu(); t.Press("Settings"); }, "click_settings location=game_menu"},
    {"MatchMenuLeave", [](AnalyticsFromScreens& t) { t.OpenMatchMenu(); t.Press("Leave"); }, "click_leave_game location=game_menu"},
    {"LoseTheMatch", [](AnalyticsFromScreens& t) { t.LoseToSeatThree(); }, "game_lose winner=Three"},
};

TEST_P(AnalyticsFromScreens, TheActionLogsItsEvent) {
    const Row& row = GetParam();
    row.Act(*this);
    // A failed ASSERT in a helper returns only from that helper. This check stops the test there,
    // before a missing event is reported as a second, misleading failure.
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string> events = Events();
    // Exactly one match is required, so an event logged twice fails as well as a missing one;
    // other events may be present.
    EXPECT_EQ(std::count(events.begin(), events.end(), row.Event), 1) << ::testing::PrintToString(events);
}

INSTANTIATE_TEST_SUITE_P(PlayerActions, AnalyticsFromScreens, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace Kestrune::TestSupport
