/*
 * Holds the numbers of a save record against fixed ranges and reports or repairs what lies
 * outside. Both Check and Clamp run the same list of Limit calls, Check on a copy, so their
 * findings agree and come in the order of the calls. A new number in the record needs its own
 * Limit call in Clamp to be covered.
 */
#include "game/persistence/RecordLimits.h"

#include <algorithm>
#include <climits>

#include "game/common/Constants.h"

namespace Kestrune::DataPersistence {

namespace {

// With this maximum no int can be too large, so only the lower bound can fail.
constexpr int NoMax = INT_MAX;

void Limit(std::vector<RecordLimits::OutOfRange>& found, const std::string& field, int& value, int min, int max) {
    if (value >= min && value <= max) return;
    // Recorded before the value changes: 1000000 coins are noted as 1000000 and then become
    // 999999.
    found.push_back({field, value, min, max});
    value = std::clamp(value, min, max);
}

}  // namespace

std::string RecordLimits::OutOfRange::Describe() const {
    // A range open at the top gets its own wording, since naming 2147483647 as a limit would tell
    // the reader nothing.
    if (Max == NoMax && Min == 0) return Field + " is " + std::to_string(Value) + ", but must not be negative";
    return Field + " is " + std::to_string(Value) + ", outside " + std::to_string(Min) + " to " + std::to_string(Max);
}

std::vector<RecordLimits::OutOfRange> RecordLimits::Check(const GameState& state) {
    GameState copy = state;
    return Clamp(copy);
}

std::vector<RecordLimits::OutOfRange> RecordLimits::Clamp(GameState& state) {
    std::vector<OutOfRange> found;
    PlayerData& p = state.Player;
    Limit(found, "Player.TotalEarnings", p.TotalEarnings, 0, NoMax);
    Limit(found, "Player.TotalGames", p.TotalGames, 0, NoMax);
    Limit(found, "Player.GameWins", p.GameWins, 0, NoMax);
    Limit(found, "Player.Player2Wins", p.Player2Wins, 0, NoMax);
    Limit(found, "Player.Player3Wins", p.Player3Wins, 0, NoMax);
    Limit(found, "Player.Player4Wins", p.Player4Wins, 0, NoMax);
    Limit(found, "Player.PawnCaptures", p.PawnCaptures, 0, NoMax);
    Limit(found, "Player.WinStreak", p.WinStreak, 0, NoMax);
    Limit(found, "Player.XP", p.XP, 0, MaxXp);
    Limit(found, "Currency.Coins", state.Currency.Coins, 0, MaxBalance);
    Limit(found, "Currency.Gems", state.Currency.Gems, 0, MaxBalance);
    for (size_t i = 0; i < state.Inventory.size(); ++i) {
        Inventory::InventoryItem& item = state.Inventory[i];
        const std::string where = "Inventory[" + std::to_string(i) + "].";
        const bool design = item.Class == Constants::ItemClassBoard || item.Class == Constants::ItemClassPiece ||
                            item.Class == Constants::ItemClassDice;
        // The item's class picks the limit for its count: 120 bombs become 99, 3 of a board design
        // become 1, and any other class is only kept from going negative.
        const int max = item.Class == Constants::ItemClassBomb ? MaxStoredBombs : design ? MaxDesignCount : NoMax;
        Limit(found, where + "Count", item.Count, 0, max);
        Limit(found, where + "Cost", item.Cost, 0, NoMax);
    }
    DiceFaceCounts& dice = state.DiceRolls;
    for (size_t i = 0; i < 6; ++i)
        Limit(found, "DiceRolls.Random[" + std::to_string(i) + "]", dice.Random[i], 0, NoMax);
    Limit(found, "DiceRolls.ForcedSixes", dice.ForcedSixes, 0, NoMax);
    for (size_t i = 0; i < 6; ++i)
        Limit(found, "DiceRolls.Chosen[" + std::to_string(i) + "]", dice.Chosen[i], 0, NoMax);
    return found;
}

std::string RecordLimits::Describe(const std::vector<OutOfRange>& found) {
    std::string text;
    for (const OutOfRange& f : found) text += (text.empty() ? "" : "; ") + f.Describe();
    return text;
}

}  // namespace Kestrune::DataPersistence
