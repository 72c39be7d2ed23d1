/*
 * Checks how bots pick a piece and decide on arming. Positions are set by hand and the roll is
 * fixed, then BotChoice is asked directly, without making the move. Copies of the random stream
 * show how many numbers a choice used, since any extra or missing draw leaves a different state.
 */
#include "RulesFixture.h"

#include "rules/BotChoice.h"

namespace Kestrune::Rules::Test {
namespace {

class BotChoiceTest : public RulesFixture {
protected:
    // With two seats, One and Three play. Battle mode brings in the bombs.
    void SetUp() override { Begin(2, GameType::WithBot, GameMode::Battle); }
};

// Seat Three (Green) thinks; seat One is Blue. Green's square 4 is cell 69, Blue's square 30.
TEST_F(BotChoiceTest, HardWeighsCapturesHomeTheYardAndBombsOverPlainProgress) {
    // Captures: 2 + 2 puts Green on 4, Blue's 30. Home: 55 + 2 = 57. Yard: pieces 1, 2 and 3 are
    // equal, and the first is expected. Safety: Blue's 28 is Green's 2, three squares behind the
    // piece on 5, and 5 + 4 reaches the safe square 9.
    struct Case {
        const char* Name;
        std::vector<std::pair<int, int>> Green;  // piece, squares
        std::vector<std::pair<int, int>> Blue;
        int Roll;
        int Expected;
    } cases[] = {
        {"a capture over a longer run", {{0, 2}, {1, 40}}, {{0, 30}}, 2, 0},
        {"a capture of a piece far on over home", {{0, 2}, {1, 55}}, {{0, 30}}, 2, 0},
        {"home over plain progress", {{0, 2}, {1, 55}}, {}, 2, 1},
        {"out of the yard on a six", {{0, 10}}, {}, 6, 1},
        {"out of reach of an enemy behind onto a safe cell", {{0, 5}, {1, 30}}, {{0, 28}}, 4, 0},
        {"the further piece when nothing else differs", {{0, 12}, {1, 14}}, {}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        for (auto [piece, squares] : c.Green) Put(PlayerId::Three, piece, squares);
        for (auto [piece, squares] : c.Blue) Put(PlayerId::One, piece, squares);
        RollFor(PlayerId::Three, c.Roll);
        RandomStream random(3);
        // A copy keeps the state from before the choice, to compare with afterwards.
        const RandomStream before = random;
        EXPECT_EQ(BotChoice::ChooseMove(BotLevel::Hard, Match, Match.MovablePieces(), random), c.Expected);
        EXPECT_EQ(random.GetState(), before.GetState());  // Hard never draws
    }
}

TEST_F(BotChoiceTest, HardStepsAroundAnEnemysBombThatAnEasyBotWalksInto) {
    Put(PlayerId::Three, 0, 10);
    Put(PlayerId::Three, 1, 20);
    PieceState& bomb = At(PlayerId::One, 0);
    bomb.Bomb = BombState::Laid;
    // 20 + 3 = 23, so the bomb lies where piece 1 would stop. Piece 1 is further on and would win
    // on progress alone, so choosing piece 0 shows that the bomb counts.
    bomb.BombCell = Match.Cells.SquaresOf(PlayerColor::Blue, Match.CellOf(PlayerId::Three, 23));
    RollFor(PlayerId::Three, 3);
    RandomStream random(1);
    EXPECT_EQ(BotChoice::ChooseMove(BotLevel::Hard, Match, {0, 1}, random), 0);
    // The threat makes the score negative, not just lower than that of piece 0.
    EXPECT_LT(BotChoice::Score(BotLevel::Hard, Match, 1), 0);
}

TEST_F(BotChoiceTest, EasyDrawsOncePerChoiceAndOncePerArmingOnlyInBattle) {
    for (GameMode mode : {GameMode::Classic, GameMode::Battle}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Begin(2, GameType::WithBot, mode);
        // Pieces on 2, 5, 8 and 11 can all move by 2, so the choice is among four.
        for (int i = 0; i < 4; ++i) Put(PlayerId::Three, i, 2 + 3 * i);
        RollFor(PlayerId::Three, 2);
        RandomStream random(42);
        // Draws the same numbers as `random`, as long as both are asked in the same order: first
        // the piece, then the arming.
        RandomStream expected = random;
        const auto movable = Match.MovablePieces();
        const int piece = BotChoice::ChooseMove(BotLevel::Easy, Match, movable, random);
        // The drawn number is used directly as an index, so the upper bound 4 must be exclusive.
        EXPECT_EQ(piece, movable[static_cast<size_t>(expected.Range(0, 4))]);
        const bool arms = BotChoice::ArmsFor(BotLevel::Easy, Match, piece, random);
        if (mode == GameMode::Battle) EXPECT_EQ(arms, expected.Range(0, 1000) < BotChoice::EasyArmChance);
        else EXPECT_FALSE(arms);
        // In Classic `expected` has drawn only for the piece, so equal states show that arming
        // drew nothing.
        EXPECT_EQ(random.GetState(), expected.GetState());
    }
}

TEST_F(BotChoiceTest, NoBotArmsOntoASafeCellOrOneHoldingABomb) {
    Put(PlayerId::Three, 0, 5);  // 4 more is square 9: Green's safe cell
    Put(PlayerId::Three, 1, 11);
    PieceState& bomb = At(PlayerId::One, 1);
    bomb.Bomb = BombState::Laid;
    // 11 + 4 = 15, so piece 1 would stop on Blue's bomb.
    bomb.BombCell = Match.Cells.SquaresOf(PlayerColor::Blue, Match.CellOf(PlayerId::Three, 15));
    RollFor(PlayerId::Three, 4);
    EXPECT_FALSE(BotChoice::CanArmOnto(Match, 0));
    EXPECT_FALSE(BotChoice::CanArmOnto(Match, 1));
    Put(PlayerId::Three, 2, 20);
    // 20 + 4 = 24 is neither safe nor taken, which shows that the two refusals above come from the
    // cells.
    EXPECT_TRUE(BotChoice::CanArmOnto(Match, 2));
}

}  // namespace
}  // namespace Kestrune::Rules::Test
