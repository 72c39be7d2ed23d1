/*
 * Compares the default board, piece, dice and bomb items with their full expected records, field
 * by field, and checks that a plain new item is blank.
 */
#include <gtest/gtest.h>

#include "game/battle/Bomb.h"
#include "game/match/Board.h"
#include "game/match/Dice.h"
#include "game/match/Piece.h"

namespace Kestrune {
namespace {

using Inventory::InventoryItem;

// The backend catalogue and stored records carry these exact values.
TEST(DefaultItemsTest, FactoriesBuildTheDefaultRecords) {
    struct Case {
        InventoryItem made;
        InventoryItem expected;
    };
    // The first bomb row gives just a count, so its cost comes from the default of 50; the second
    // overrides it with 60.
    const Case cases[] = {
        {Board::Create(), {"board_design_0", "Board 0", 1, 0, "GM", "Board"}},
        {Piece::Create(), {"piece_design_0", "Piece Design 0", 1, 0, "GM", "Piece"}},
        {Dice::Create(), {"dice_design_0", "Dice Design 0", 1, 0, "GM", "Dice"}},
        {Bomb::Create(3), {"bomb_0", "Bomb", 3, 50, "CN", "Bomb"}},
        {Bomb::Create(7, 60), {"bomb_0", "Bomb", 7, 60, "CN", "Bomb"}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.made, c.expected) << c.expected.Id;
    EXPECT_EQ(InventoryItem(), (InventoryItem{"", "", 0, 0, "", ""}));
}

}  // namespace
}  // namespace Kestrune
