#pragma once
#include <string>

namespace Kestrune::Inventory {

// One record of the local item list inside the save record: the bomb stock or a default design.
struct InventoryItem {
    std::string Id;
    std::string Name;
    int Count = 0;  // the bomb stock; 1 for a design
    int Cost = 0;   // unit price in CurrencyKey
    std::string CurrencyKey;  // "CN" or "GM"
    std::string Class;        // "Bomb", "Board", "Piece" or "Dice"

    bool operator==(const InventoryItem&) const = default;
};

}  // namespace Kestrune::Inventory
