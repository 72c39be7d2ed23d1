#pragma once
#include <string>
#include <vector>

#include "game/persistence/GameState.h"

namespace Kestrune::DataPersistence {

// The ranges the game keeps the numbers of the save record in: balances 0..999999, XP 0..99,
// the bomb stock 0..99, a design 0..1, statistics, dice counts and prices never negative. A
// record that did not come from the game's own managers (an import, an edited or old file) is
// held against them.
class RecordLimits {
public:
    static constexpr int MaxBalance = 999999;
    static constexpr int MaxXp = 99;
    static constexpr int MaxStoredBombs = 99;
    static constexpr int MaxDesignCount = 1;

    struct OutOfRange {
        std::string Field;  // as in the record's JSON: "Currency.Coins", "Inventory[0].Count"
        int Value = 0;
        int Min = 0;
        int Max = 0;
        // "Currency.Coins is -5, outside 0 to 999999"
        std::string Describe() const;
    };

    // Every value outside its range, in the record's order.
    static std::vector<OutOfRange> Check(const GameState& state);
    // Brings every value into its range; returns what was outside, as it was found.
    static std::vector<OutOfRange> Clamp(GameState& state);
    // The findings joined by "; ".
    static std::string Describe(const std::vector<OutOfRange>& found);
};

}  // namespace Kestrune::DataPersistence
