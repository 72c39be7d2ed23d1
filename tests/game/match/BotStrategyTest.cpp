// How bots of each level choose, on positions laid out on the real board of a two-seat match
// against bots: seat Three is the bot, seat One its enemy.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../battle/BattleFixture.h"
#include "game/match/BotStrategy.h"
#include "game/match/Square.h"

namespace Kestrune {
namespace {

using Enums::BotLevel;
using Enums::GameMode;
using Enums::GameType;
using Enums::PlayerId;
using Enums::PlayersCount;

class BotStrategyTest : public TestSupport::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        Start(GameType::WithBot, PlayersCount::Two, GameMode::Battle);
    }
    Piece* Bot(int index) { return PieceOf(PlayerId::Three, index); }
    Piece* Enemy(int index) { return PieceOf(PlayerId::One, index); }
    // The squares seat `id` moves to stand where the bot's piece would stand after `squares`.
    int Under(PlayerId id, int botSquares) { return SquaresTo(id, Bot(0)->CellAt(botSquares)->Name()); }
    bool SafeAt(int botSquares) { return Bot(0)->CellAt(botSquares)->CompareTag("Safe"); }
    // The first squares from `from` on where the bot's piece stands on no safe cell, and neither
    // does it `ahead` squares further on.
    int Plain(int from, int ahead = 0) {
        for (int k = from; k + ahead < 50; ++k)
            if (!SafeAt(k) && !SafeAt(k + ahead)) return k;
        ADD_FAILURE() << "no plain cell after " << from;
        return from;
    }
    std::vector<Piece*> Activate(std::vector<Piece*> pieces, int token) {
        for (Piece* p : pieces) p->ActivateWithToken(token);
        return pieces;
    }
    BotStrategy::Board BoardOfBot() { return Seat(PlayerId::Three)->GetBoard(); }
};

// Each case lays out a position and says which of the bot's two movable pieces a thinking bot
// moves; Hard chooses it, and Normal, when it thinks, scores it higher too.
TEST_F(BotStrategyTest, ThinkingLevelsWeighCapturesYardsFinishesDangerAndBombs) {
    struct Case {
        const char* what;
        int token;
        // Lays the position out; returns the squares of the bot's pieces 0 (the right move) and 1.
        std::function<std::pair<int, int>()> layout;
    };
    const Case cases[] = {
        {"a capture beats plain progress", 3,
         [&] {
             const int k = Plain(2, 3);
             Place(PlayerId::One, 0, Under(PlayerId::One, k + 3));
             return std::pair{k, Plain(k + 18, 3)};
         }},
        {"a six takes a piece out of the yard", 6,
         [&] {
             return std::pair{0, Plain(20, 6)};
         }},
        {"a piece that can finish finishes", 3,
         [&] {
             return std::pair{54, Plain(20, 3)};
         }},
        {"no stopping just ahead of an enemy", 3,
         [&] {
             const int k = Plain(10, 3);
             Place(PlayerId::One, 0, Under(PlayerId::One, k + 1));  // two behind where piece 1 would stop
             return std::pair{Plain(k + 16, 3), k};
         }},
        {"a threatened piece escapes", 5,
         [&] {
             const int k = Plain(10);
             Place(PlayerId::One, 0, Under(PlayerId::One, k - 2));  // two behind the bot's piece 0
             return std::pair{k, Plain(k + 14, 5)};
         }},
        {"an enemy's laid bomb is avoided", 3,
         [&] {
             const int k = Plain(10, 3);
             LayBomb(PlayerId::One, 1, Under(PlayerId::One, k + 3));
             Place(PlayerId::One, 1, 0);  // the layer is back in its yard
             return std::pair{Plain(k + 14, 3), k};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 4; ++i) Place(PlayerId::One, i, 0);
        for (int i = 0; i < 4; ++i) Place(PlayerId::Three, i, 0);
        const auto [right, wrong] = c.layout();
        Place(PlayerId::Three, 0, right);
        Place(PlayerId::Three, 1, wrong);
        const auto movable = Activate({Bot(0), Bot(1)}, c.token);
        const auto board = BoardOfBot();
        EXPECT_EQ(BotStrategy::ChooseMove(BotLevel::Hard, movable, board, MatchState::Get().Bots), Bot(0));
        EXPECT_GT(BotStrategy::Score(BotLevel::Hard, *Bot(0), board),
                  BotStrategy::Score(BotLevel::Hard, *Bot(1), board));
        EXPECT_GT(BotStrategy::Score(BotLevel::Normal, *Bot(0), board),
                  BotStrategy::Score(BotLevel::Normal, *Bot(1), board));
        for (Piece* p : movable) p->Deactivate();
    }
}

// Hard weighs the odds: an enemy two cells behind lands there one time in six, one ten cells
// behind only after a six (one in 36); Normal sees only the first as a threat.
TEST_F(BotStrategyTest, DangerIsTheChanceOfTheNextRolls) {
    for (int i = 0; i < 4; ++i) Place(PlayerId::One, i, 0);
    // Early on the bot's track, far from where the enemy's pieces leave their yard.
    const int k = Plain(1, 12);
    ASSERT_LT(k + 12, 20);
    Engine::GameObject* cell = Bot(0)->CellAt(k + 12);
    EXPECT_EQ(BotStrategy::Danger(BotLevel::Hard, cell, PlayerId::Three, BoardOfBot()), 0.0);
    ASSERT_GT(Under(PlayerId::One, k + 2), 0);
    Place(PlayerId::One, 0, Under(PlayerId::One, k + 2));  // ten behind
    EXPECT_NEAR(BotStrategy::Danger(BotLevel::Hard, cell, PlayerId::Three, BoardOfBot()), 1.0 / 36, 1e-12);
    EXPECT_EQ(BotStrategy::Danger(BotLevel::Normal, cell, PlayerId::Three, BoardOfBot()), 0.0);
    Place(PlayerId::One, 1, Under(PlayerId::One, k + 10));  // and two behind
    EXPECT_NEAR(BotStrategy::Danger(BotLevel::Hard, cell, PlayerId::Three, BoardOfBot()),
                1 - (1 - 1.0 / 36) * (1 - 1.0 / 6), 1e-12);
    EXPECT_EQ(BotStrategy::Danger(BotLevel::Normal, cell, PlayerId::Three, BoardOfBot()), 1.0);
    EXPECT_EQ(BotStrategy::Danger(BotLevel::Easy, cell, PlayerId::Three, BoardOfBot()), 0.0);
    // Nobody is in danger from their own seat, nor on a safe cell.
    EXPECT_EQ(BotStrategy::Danger(BotLevel::Hard, cell, PlayerId::One, BoardOfBot()), 0.0);
    for (int s = 1; s < 50; ++s)
        if (SafeAt(s)) {
            EXPECT_EQ(BotStrategy::Danger(BotLevel::Hard, Bot(0)->CellAt(s), PlayerId::Three, BoardOfBot()),
                      0.0);
        }
}

// A thinking bot arms where an enemy is about to come, and keeps its bomb otherwise.
TEST_F(BotStrategyTest, ThinkingBotsArmWhereAnEnemyIsAboutToCome) {
    for (int i = 0; i < 4; ++i) Place(PlayerId::One, i, 0);
    int k = 0;
    for (int s = 8; s < 45 && !k; ++s) {
        auto* square = Bot(0)->CellAt(s + 3)->GetComponent<Square>();
        if (square && square->CanPlaceBomb() && !SafeAt(s + 3)) k = s;
    }
    ASSERT_GT(k, 0);
    Place(PlayerId::Three, 0, k);
    Activate({Bot(0)}, 3);
    for (BotLevel level : {BotLevel::Normal, BotLevel::Hard}) {
        SCOPED_TRACE(Enums::ToString(level));
        EXPECT_FALSE(BotStrategy::WantsBomb(level, *Bot(0), BoardOfBot()));
    }
    EXPECT_FALSE(BotStrategy::WantsBomb(BotLevel::Easy, *Bot(0), BoardOfBot()));
    Place(PlayerId::One, 0, Under(PlayerId::One, k));  // three behind the target
    for (BotLevel level : {BotLevel::Normal, BotLevel::Hard}) {
        SCOPED_TRACE(Enums::ToString(level));
        EXPECT_TRUE(BotStrategy::WantsBomb(level, *Bot(0), BoardOfBot()));
    }
    EXPECT_FALSE(BotStrategy::WantsBomb(BotLevel::Easy, *Bot(0), BoardOfBot()));  // Easy leaves it to chance
}

// Easy picks the piece with one draw from the bots' stream; the engine's source (animations)
// is never touched.
TEST_F(BotStrategyTest, EasyPicksAtRandomWithOneDrawOfTheBotsStream) {
    for (int i = 0; i < 4; ++i) Place(PlayerId::Three, i, 10 + 5 * i);
    const auto movable = Activate({Bot(0), Bot(1), Bot(2), Bot(3)}, 2);
    Rules::RandomStream bots(99);
    for (int round = 0; round < 20; ++round) {
        Rules::RandomStream expected = bots;
        const auto engineBefore = Eng().GetRandom().GetState();
        Piece* chosen = BotStrategy::ChooseMove(BotLevel::Easy, movable, {}, bots);
        EXPECT_EQ(chosen, movable[static_cast<size_t>(expected.Range(0, 4))]);
        EXPECT_EQ(bots.Next(), expected.Next());  // no further draw
        EXPECT_EQ(Eng().GetRandom().GetState(), engineBefore);
    }
    EXPECT_EQ(BotStrategy::ChooseMove(BotLevel::Hard, {}, {}, bots), nullptr);
}

// The seats' levels come from the match's settings; seat One is the person unless the match
// has it played by a bot.
TEST_F(BotStrategyTest, SeatsTakeTheirLevelFromTheMatchSettings) {
    EXPECT_TRUE(Seat(PlayerId::Three)->IsBot());
    EXPECT_EQ(Seat(PlayerId::Three)->GetBotLevel(), BotLevel::Easy);
    EXPECT_FALSE(Seat(PlayerId::One)->IsBot());
    StopGame();  // a match's settings go back to their defaults with its scene
    GameManager::SetBotLevel(BotLevel::Hard);
    GameManager::SetSeatOneBot(BotLevel::Normal);
    Start(GameType::WithBot, PlayersCount::Two, GameMode::Classic);
    EXPECT_EQ(Seat(PlayerId::Three)->GetBotLevel(), BotLevel::Hard);
    EXPECT_TRUE(Seat(PlayerId::One)->IsBot());
    EXPECT_EQ(Seat(PlayerId::One)->GetBotLevel(), BotLevel::Normal);
    EXPECT_TRUE(Seat(PlayerId::One)->PlayerDice->IsBotDice());
    // Pass-and-play has no bots, whatever the level.
    StopGame();
    GameManager::SetBotLevel(BotLevel::Hard);
    GameManager::SetSeatOneBot(BotLevel::Hard);
    Start(GameType::Local, PlayersCount::Two, GameMode::Classic);
    EXPECT_FALSE(Seat(PlayerId::One)->IsBot());
    EXPECT_FALSE(Seat(PlayerId::Three)->IsBot());
}

}  // namespace
}  // namespace Kestrune
