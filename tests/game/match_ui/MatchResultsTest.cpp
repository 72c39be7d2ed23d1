// The end of a match through the real Game scene: ranking, rewards, statistics, jingle and the
// two ways on.
#include <string>
#include <vector>

#include "../match/MatchFixture.h"
#include "../menus/MenuFixture.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderService.h"
#include "game/audio/GameSounds.h"
#include "game/match_ui/GameResultsPopup.h"
#include "game/match_ui/GameStartHandler.h"
#include "game/match_ui/RankUI.h"
#include "game/widgets/LudoButton.h"
#include "game/widgets/Popup.h"
#include "game/persistence/SaveData.h"
#include "game/wallet/CoinsManager.h"

namespace Kestrune::TestSupport {
namespace {

using namespace Enums;
using DataPersistence::PlayerData;
using DataPersistence::SaveData;
using Managers::CoinsManager;

// Plays a match to the end on `board`: seats before the winner in turn order roll a 3 (moving
// their first movable piece, if any); the winner's four pieces wait one square from home and
// it rolls four 1s. Bots are steered through their dice's presets, people roll as the tests do.
struct Ending {
    PlayerId Winner;
    std::vector<std::pair<PlayerId, int>> Placed;  // one piece of a seat placed this far
};

void PlayToTheEnd(MatchBoard& board, GameType type, PlayersCount count, const Ending& ending) {
    for (int i = 0; i < 4; ++i) board.Place(ending.Winner, i, 56);
    for (const auto& [seat, squares] : ending.Placed) board.Place(seat, 0, squares);
    std::vector<Engine::Subscription> steer;
    for (int s = 1; s < 4; ++s) {
        const auto id = static_cast<PlayerId>(s);
        if (type != GameType::WithBot || !GameManager::SeatPlays(id, count)) continue;
        Dice* dice = board.Seat(id)->PlayerDice.Get();
        steer.push_back(dice->OnRollStart.Subscribe([dice, winner = ending.Winner](PlayerId seat, int) {
            dice->PreConfigureRollIdx(seat == winner ? 0 : 2);
        }));
    }
    auto ended = std::make_shared<bool>(false);
    auto sub = GamePlay::OnGameEnd.Subscribe([ended](Player*) { *ended = true; });
    for (int s = 0; s < 4 && !*ended; ++s) {
        const auto id = static_cast<PlayerId>(s);
        if (!GameManager::SeatPlays(id, count)) continue;
        Player* seat = board.Seat(id);
        const bool person = type == GameType::Local || id == PlayerId::One;
        if (id == ending.Winner) {
            for (int i = 0; i < 4 && person; ++i) {
                board.Roll(id, 1);
                board.Tap(board.PieceOf(id, i));
                board.Settle();
            }
            board.Runner->RunUntil([&] { return *ended; }, 60);
            break;
        }
        if (person) {
            board.Roll(id, 3);
            if (auto movable = board.Enabled(id); !movable.empty()) board.Tap(movable.front());
            board.Settle();
        } else {
            board.Runner->RunUntil([&] { return board.Seat(id) != seat || *ended; }, 0.1);
        }
    }
    board.Runner->RunUntil([&] { return *ended; }, 60);
    ASSERT_TRUE(*ended) << "the match did not end";
    board.Runner->RunFor(Popup::AnimationDuration + 0.1);
}

class MatchResultsTest : public MatchFixture {
protected:
    GameResultsPopup* Results() { return m_Runner->GetEngine().FindObjectOfType<GameResultsPopup>(true); }
    std::vector<std::string> Rows(bool rewards) {
        std::vector<std::string> out;
        for (const auto& r : Results()->Ranks)
            if (r->GetGameObject().ActiveInHierarchy()) out.push_back(rewards ? r->RewardText->text : r->NameText->text);
        return out;
    }
    int Logged(const std::string& e) const {
        int n = 0;
        for (const auto& line : Events()) n += line == e;
        return n;
    }
};

// Each seat count, won and lost, against bots and in pass-and-play: the rows show the reward
// table times the seat count, the player is paid only against bots, the winner's counters and
// the win streak change, and the jingle and the celebration follow the winner.
TEST_F(MatchResultsTest, RanksRewardsAndStatisticsForEachSeatCount) {
    struct Case {
        const char* Name;
        GameType Type;
        PlayersCount Count;
        Ending End;
        std::vector<PlayerId> Order;  // the ranked seats
        std::vector<std::string> Rewards;
        int Paid;
        const char* Event;
    } cases[] = {
        {"two seats, the player wins", GameType::WithBot, PlayersCount::Two, {PlayerId::One, {}},
         {PlayerId::One, PlayerId::Three}, {"200", "100"}, 200, "game_win"},
        {"two seats, the bot wins", GameType::WithBot, PlayersCount::Two, {PlayerId::Three, {{PlayerId::One, 20}}},
         {PlayerId::Three, PlayerId::One}, {"200", "100"}, 100, "game_lose winner=Three"},
        {"three seats, the player third", GameType::WithBot, PlayersCount::Three,
         {PlayerId::Two, {{PlayerId::One, 10}, {PlayerId::Three, 40}}}, {PlayerId::Two, PlayerId::Three, PlayerId::One},
         {"300", "150", "75"}, 75, "game_lose winner=Two"},
        {"four seats, the player second", GameType::WithBot, PlayersCount::Four,
         {PlayerId::Four, {{PlayerId::One, 30}, {PlayerId::Two, 12}, {PlayerId::Three, 12}}},
         {PlayerId::Four, PlayerId::One, PlayerId::Two, PlayerId::Three}, {"400", "200", "100", "40"}, 200, "game_lose winner=Four"},
        {"four seats in pass-and-play, seat One wins", GameType::Local, PlayersCount::Four, {PlayerId::One, {}},
         {PlayerId::One, PlayerId::Two, PlayerId::Three, PlayerId::Four}, {"400", "200", "100", "40"}, 0, "game_win"},
        {"three seats in pass-and-play, seat Three wins", GameType::Local, PlayersCount::Three,
         {PlayerId::Three, {{PlayerId::One, 20}}}, {PlayerId::Three, PlayerId::One, PlayerId::Two}, {"300", "150", "75"}, 0,
         "game_lose winner=Three"},
    };
    SaveData::State().Player.Name = "Player";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Start(c.Type, c.Count);
        const PlayerData before = SaveData::State().Player;
        const int coins = CoinsManager::Get();
        const int events = Logged(c.Event);
        PlayToTheEnd(*this, c.Type, c.Count, c.End);

        EXPECT_TRUE(Results()->GetComponent<Popup>()->IsOpen());
        EXPECT_TRUE(Results()->CanvasObject->ActiveSelf());
        std::vector<std::string> names;
        // The rows and the title use the names the tags show ("Player 3" in pass-and-play); the
        // seat's own name, which analytics hears, stays the bot's.
        const bool local = c.Type == GameType::Local;
        for (PlayerId id : c.Order) {
            const std::string number = std::to_string(static_cast<int>(id) + 1);
            if (id != PlayerId::One) {
                EXPECT_EQ(Seat(id)->GetName(), "Bot " + number);
            }
            names.push_back(id == PlayerId::One ? "Player (You)" : (local ? "Player " : "Bot ") + number);
        }
        EXPECT_EQ(Rows(false), names);
        const std::string winner = std::to_string(static_cast<int>(c.End.Winner) + 1);
        EXPECT_EQ(Results()->TitleText->text,
                  c.End.Winner == PlayerId::One ? std::string("You won!") : (local ? "Player " : "Bot ") + winner + " wins");
        EXPECT_EQ(Results()->FreeMatchNote->GetGameObject().ActiveInHierarchy(), local) << "only a free match says so";
        EXPECT_EQ(names.front().empty(), false);
        EXPECT_EQ(Rows(true), c.Rewards);
        EXPECT_EQ(CoinsManager::Get(), coins + c.Paid);
        const PlayerData& after = SaveData::State().Player;
        EXPECT_EQ(after.TotalEarnings, before.TotalEarnings + c.Paid);
        EXPECT_EQ(after.TotalGames, before.TotalGames + 1);
        const bool won = c.End.Winner == PlayerId::One;
        EXPECT_EQ(after.GameWins, before.GameWins + (won ? 1 : 0));
        EXPECT_EQ(after.WinStreak, won ? before.WinStreak + 1 : 0);
        EXPECT_EQ(after.Player2Wins, before.Player2Wins + (c.End.Winner == PlayerId::Two));
        EXPECT_EQ(after.Player3Wins, before.Player3Wins + (c.End.Winner == PlayerId::Three));
        EXPECT_EQ(after.Player4Wins, before.Player4Wins + (c.End.Winner == PlayerId::Four));
        EXPECT_EQ(Logged(c.Event), events + 1);
        EXPECT_EQ(Results()->CelebrateEffect->ActiveSelf(), won);
        EXPECT_EQ(Results()->GameResultsAudioSource->clip, won ? Audio::GameSounds::WinFanfare() : Audio::GameSounds::LossJingle());
        // Counted once: later frames change nothing.
        m_Runner->RunFor(2);
        EXPECT_EQ(SaveData::State().Player.TotalGames, before.TotalGames + 1);
        EXPECT_EQ(CoinsManager::Get(), coins + c.Paid);
    }
}

// Three wins in a row, then a loss: the streak goes 1, 2, 3, then 0; the wins stay.
TEST_F(MatchResultsTest, ALossBreaksTheWinStreak) {
    const PlayerId winners[] = {PlayerId::One, PlayerId::One, PlayerId::One, PlayerId::Three};
    const int streaks[] = {1, 2, 3, 0};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Start(GameType::WithBot, PlayersCount::Two, PlayerColor::Blue, 20 + i);
        const PlayerId other = winners[i] == PlayerId::One ? PlayerId::Three : PlayerId::One;
        PlayToTheEnd(*this, GameType::WithBot, PlayersCount::Two, {winners[i], {{other, 5}}});
        EXPECT_EQ(SaveData::State().Player.WinStreak, streaks[i]);
    }
    EXPECT_EQ(SaveData::State().Player.GameWins, 3);
    EXPECT_EQ(SaveData::State().Player.TotalGames, 4);
    EXPECT_EQ(SaveData::State().Player.WinPercentage(), 75);
}

// The whole loop from the menu: pay, play, results, reward, then the next match through the
// set-up popup (same type, the new choice kept across the match scene's reset), and the lobby.
class EconomyLoopTest : public MenuFixture, public MatchBoard {
protected:
    GameResultsPopup* Results() { return E().FindObjectOfType<GameResultsPopup>(true); }
};

TEST_F(EconomyLoopTest, PayPlayResultsRewardNextMatchAndLobby) {
    Runner = m_Runner.get();
    SaveData::State().Currency.Coins = 150;
    m_Runner->LoadScene("3. Start");
    m_Runner->Step();
    Press("Play vs bots");
    RunFor(Popup::AnimationDuration);
    Press("Start");
    ASSERT_TRUE(m_Runner->RunUntil([&] { return E().ActiveScene() == "4. Game"; }, 4));
    m_Runner->Step();
    EXPECT_EQ(CoinsManager::Get(), 50);
    PlayToTheEnd(*this, GameType::WithBot, PlayersCount::Two, {PlayerId::One, {}});
    EXPECT_EQ(CoinsManager::Get(), 250);

    // Next match: the set-up popup of this scene, titled by the type just played.
    Press("Next Match");
    // The interstitial asked for on the way covers the screen until it closes; the match's
    // clock waits meanwhile, so the popup opens once it has gone.
    RunFor(Platform::AdNetwork::InterstitialSeconds + 0.2);
    EXPECT_FALSE(Platform::AdNetwork::IsInterstitialShowing());
    RunFor(Popup::AnimationDuration);
    auto* handler = E().FindObjectOfType<GameStartHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->GetComponent<Popup>()->IsOpen());
    EXPECT_EQ(handler->TitleText->text, "Offline");
    Engine::GameObject* setup = &handler->GetGameObject();
    TapOn("4", setup);
    Press("Start", setup);
    ASSERT_TRUE(m_Runner->RunUntil([&] { return E().ActiveScene() == "5. Loading"; }, 2))
        << E().ActiveScene();
    ASSERT_TRUE(m_Runner->RunUntil([&] { return E().ActiveScene() == "4. Game"; }, 4));
    m_Runner->Step();
    EXPECT_EQ(CoinsManager::Get(), 150) << "the next fee";
    EXPECT_EQ(GameManager::GetPlayerCount(), PlayersCount::Four) << "the choice made over the last match";
    EXPECT_EQ(GameManager::GetGameType(), GameType::WithBot);

    PlayToTheEnd(*this, GameType::WithBot, PlayersCount::Four, {PlayerId::Two, {{PlayerId::One, 9}}});
    EXPECT_EQ(CoinsManager::Get(), 150 + 200);
    const double pressed = E().GetTime().time;
    Press("Lobby");
    RunFor(GameResultsPopup::LobbyDelay - 0.35);
    EXPECT_EQ(E().ActiveScene(), "4. Game") << "the start screen waits for the popup to close";
    // Then it opens (after the interstitial, when one was ready and holds the game's clock).
    ASSERT_TRUE(m_Runner->RunUntil([&] { return E().ActiveScene() == "3. Start"; },
                                   Platform::AdNetwork::InterstitialSeconds + 1));
    // The press animation, then the wait.
    EXPECT_GE(E().GetTime().time - pressed, GameResultsPopup::LobbyDelay + LudoButton::ClickAnimationDuration);
    int lobby = 0, next = 0;
    for (const auto& e : Events()) {
        lobby += e == "click_lobby_on_results";
        next += e == "click_next_on_results";
    }
    EXPECT_EQ(lobby, 1);
    EXPECT_EQ(next, 1);
}

// The results as a player sees them: a win and a loss, with two and four seats.
TEST_F(MatchResultsTest, ResultsPicturesAreDrawnAndSaved) {
    struct Shot {
        PlayersCount Count;
        Ending End;
        const char* File;
        GameType Type = GameType::WithBot;
    } shots[] = {
        {PlayersCount::Two, {PlayerId::One, {{PlayerId::Three, 0}}}, "results-win-2.png"},
        {PlayersCount::Four, {PlayerId::Three, {{PlayerId::One, 30}, {PlayerId::Two, 12}}}, "results-loss-4.png"},
        {PlayersCount::Four, {PlayerId::One, {{PlayerId::Two, 40}}}, "results-win-4.png"},
        {PlayersCount::Two, {PlayerId::Three, {{PlayerId::One, 25}}}, "results-loss-2.png"},
        {PlayersCount::Three, {PlayerId::Three, {{PlayerId::One, 20}}}, "results-pass-and-play-3.png", GameType::Local},
    };
    for (const auto& s : shots) {
        SCOPED_TRACE(s.File);
        Start(s.Type, s.Count);
        auto r = std::make_unique<Engine::OffscreenRenderer>(540, 960);
        Engine::OffscreenRenderer* off = r.get();
        ASSERT_TRUE(off->Ok()) << off->Error();
        Engine::RenderService::Get().SetRenderer(std::move(r));
        PlayToTheEnd(*this, s.Type, s.Count, s.End);
        m_Runner->RunFor(0.5);
        ASSERT_TRUE(off->SavePng(ScreenshotDir() / s.File)) << off->Error();
    }
}

}  // namespace
}  // namespace Kestrune::TestSupport
