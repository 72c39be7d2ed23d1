// Matches in progress rendered offscreen to PNG for review: two and four seats, both board
// designs, several local colours (so every board turn), pieces sharing cells and one walking.
// Written to $KESTRUNE_SCREENSHOT_DIR, else <build>/screenshots/match.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "FrameShot.h"
#include "MatchFixture.h"

namespace Kestrune {
namespace {

using Enums::PlayerColor;
using Enums::PlayerId;
using MatchShotTest = TestSupport::MatchFixture;

TEST_F(MatchShotTest, MatchesInProgressRenderToPng) {
    struct Case {
        const char* file;
        const char* board;
        const char* piece;
        Enums::PlayersCount count;
        PlayerColor color;
        Enums::GameType type;
        // Battle shows seat One's active dice design; Classic a weighted random one per die.
        Enums::GameMode mode = Enums::GameMode::Classic;
        const char* dice = "dice_design_0";
    };
    const Case cases[] = {
        {"two_seats_board0_blue.png", "board_design_0", "piece_design_0", Enums::PlayersCount::Two, PlayerColor::Blue,
         Enums::GameType::Local},
        {"two_seats_board1_red.png", "board_design_1", "piece_design_0", Enums::PlayersCount::Two, PlayerColor::Red,
         Enums::GameType::WithBot},
        {"four_seats_board0_yellow.png", "board_design_0", "piece_design_1", Enums::PlayersCount::Four,
         PlayerColor::Yellow, Enums::GameType::WithBot},
        {"four_seats_board1_green.png", "board_design_1", "piece_design_1", Enums::PlayersCount::Four,
         PlayerColor::Green, Enums::GameType::Local},
        // The designs of the shop, each in a real match.
        {"design_board2_wood.png", "board_design_2", "piece_design_0", Enums::PlayersCount::Four, PlayerColor::Blue,
         Enums::GameType::WithBot, Enums::GameMode::Battle, "dice_design_1"},
        {"design_board3_marble.png", "board_design_3", "piece_design_1", Enums::PlayersCount::Four, PlayerColor::Red,
         Enums::GameType::WithBot, Enums::GameMode::Battle, "dice_design_2"},
        {"design_board4_frost.png", "board_design_4", "piece_design_3", Enums::PlayersCount::Four,
         PlayerColor::Green, Enums::GameType::WithBot, Enums::GameMode::Battle, "dice_design_3"},
        {"design_piece2_flat.png", "board_design_0", "piece_design_2", Enums::PlayersCount::Four, PlayerColor::Yellow,
         Enums::GameType::WithBot, Enums::GameMode::Battle, "dice_design_2"},
        {"design_piece3_figurine.png", "board_design_2", "piece_design_3", Enums::PlayersCount::Two, PlayerColor::Red,
         Enums::GameType::WithBot, Enums::GameMode::Battle, "dice_design_3"},
        {"design_dice_mixed_classic.png", "board_design_3", "piece_design_2", Enums::PlayersCount::Four,
         PlayerColor::Blue, Enums::GameType::Local},
    };
    const auto dir = TestSupport::MatchShotDir("match");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        DataPersistence::SaveData::State().ActiveBoardId = c.board;
        DataPersistence::SaveData::State().ActivePieceId = c.piece;
        DataPersistence::SaveData::State().ActiveDiceId = c.dice;
        StartMatch(c.type, c.count, c.mode, c.color, 11);
        // Seat One: a pair on one cell (Blue's path position 11 for a Blue player), one further on,
        // one about to walk; seat Three: one piece joins the pair's cell, one far round.
        Place(PlayerId::One, 0, 12);
        Place(PlayerId::One, 1, 12);
        Place(PlayerId::One, 2, 20);
        Place(PlayerId::Three, 0, 38);  // the same cell as seat One's pair: three pieces share it
        Place(PlayerId::Three, 1, 30);
        Place(PlayerId::Three, 2, 53);  // in its home column
        if (c.count == Enums::PlayersCount::Four) {
            Place(PlayerId::Two, 0, 25);
            Place(PlayerId::Four, 0, 40);
            Place(PlayerId::Four, 1, 40);
            Place(PlayerId::Four, 2, 40);
            Place(PlayerId::Four, 3, 40);  // a full cell: all four corners
        }
        m_Runner->RunFor(0.6);
        Roll(PlayerId::One, 4);
        Tap(PieceOf(PlayerId::One, 2));
        m_Runner->RunFor(0.55);  // mid-walk
        EXPECT_GT(TestSupport::ShootFrame(*m_Runner, dir / c.file, 540, 960, 16), 40u) << c.file;
    }
}

}  // namespace
}  // namespace Kestrune
