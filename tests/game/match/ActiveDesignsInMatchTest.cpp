// The designs the shop activates are the ones a match shows: the board and the pieces always, and
// the dice as a die picks its design (seat One's in Battle the activated one; otherwise a weighted
// draw where the first design weighs four).
#include <gtest/gtest.h>

#include <map>

#include "MatchFixture.h"
#include "game/inventory/BoardManager.h"
#include "game/inventory/DiceManager.h"
#include "game/inventory/PieceManager.h"
#include "game/match/Board.h"
#include "game/match/BoardSetup.h"
#include "game/match/Dice.h"
#include "engine/ui/Image.h"

namespace Kestrune {
namespace {

using Enums::GameMode;
using Enums::PlayerId;
using ActiveDesignsTest = TestSupport::MatchFixture;

Dice* DieOf(PlayerId seat) {
    for (Dice* d : Engine::Runtime::Current().FindObjectsOfType<Dice>(true))
        if (d->Id == seat) return d;
    return nullptr;
}

TEST_F(ActiveDesignsTest, TheMatchShowsTheActivatedBoardAndPiecesAndSeatOnesDiceInBattle) {
    Managers::BoardManager::SetBoardId("board_design_4");
    Managers::PieceManager::SetPieceId("piece_design_3");
    Managers::DiceManager::SetDiceId("dice_design_3");
    StartMatch(Enums::GameType::WithBot, Enums::PlayersCount::Four, GameMode::Battle, Enums::PlayerColor::Red, 3);
    auto* board = Engine::Runtime::Current().FindObjectOfType<Board>();
    ASSERT_TRUE(board);
    EXPECT_EQ(board->GetId(), "board_design_4");
    auto* setup = Engine::Runtime::Current().FindObjectOfType<BoardSetup>();
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->ActivePieceId, "piece_design_3");
    Dice* mine = DieOf(PlayerId::One);
    ASSERT_TRUE(mine && mine->GetSettings());
    EXPECT_EQ(mine->GetSettings()->Id, "dice_design_3");
}

// The board's picture without stars is drawn once per design: a design loaded again (a new
// session reads the folder afresh) shows the same picture.
TEST_F(ActiveDesignsTest, ABoardDesignLoadedAgainShowsThePictureDrawnBefore) {
    auto framePicture = [] {
        auto* board = Engine::Runtime::Current().FindObjectOfType<Board>();
        Engine::GameObject* frame = board ? board->GetGameObject().FindChild("Frame") : nullptr;
        auto* image = frame ? frame->GetComponent<Engine::Image>() : nullptr;
        return image ? image->sprite : nullptr;
    };
    Managers::BoardManager::SetBoardId("board_design_4");
    StartMatch(Enums::GameType::Local, Enums::PlayersCount::Two, GameMode::Classic, Enums::PlayerColor::Blue, 3);
    const auto* designBefore = Managers::BoardManager::Get().data();
    const Engine::SpritePtr before = framePicture();
    ASSERT_TRUE(before);
    StopGame();
    Managers::BoardManager::Unload();
    StartMatch(Enums::GameType::Local, Enums::PlayersCount::Two, GameMode::Classic, Enums::PlayerColor::Blue, 3);
    ASSERT_NE(Managers::BoardManager::Get().data(), designBefore) << "the designs were read again";
    EXPECT_EQ(framePicture(), before);
}

TEST_F(ActiveDesignsTest, OtherDiceDrawTheirDesignWeightedTowardsTheFirst) {
    Managers::DiceManager::SetDiceId("dice_design_3");
    const size_t designs = Managers::DiceManager::Get().size();
    ASSERT_GE(designs, 4u);
    std::map<std::string, int> seen;
    int dice = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        StartMatch(Enums::GameType::WithBot, Enums::PlayersCount::Four, GameMode::Classic, Enums::PlayerColor::Blue, seed);
        for (PlayerId seat : {PlayerId::One, PlayerId::Two, PlayerId::Three, PlayerId::Four}) {
            Dice* d = DieOf(seat);
            ASSERT_TRUE(d && d->GetSettings());
            ++seen[d->GetSettings()->Id];
            ++dice;
        }
    }
    // 160 draws: the first design is expected 4 / (4 + n - 1) of the time, every other 1 / (4 + n - 1).
    const double first = 4.0 / (4.0 + static_cast<double>(designs) - 1);
    EXPECT_NEAR(seen["dice_design_0"] / static_cast<double>(dice), first, 0.15);
    for (size_t i = 1; i < designs; ++i) EXPECT_GT(seen["dice_design_" + std::to_string(i)], 0) << i;
}

}  // namespace
}  // namespace Kestrune
