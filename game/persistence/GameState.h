#pragma once
#include <string>
#include <vector>

#include "game/persistence/InventoryItem.h"
#include "game/common/DiceFaceCounts.h"
#include "game/persistence/CurrencyData.h"
#include "game/persistence/DateTime.h"
#include "game/persistence/PlayerData.h"

namespace Kestrune::DataPersistence {

// Everything the device keeps of the player's progress: one record, written whole.
struct GameState {
    PlayerData Player;
    CurrencyData Currency{500, 0};
    std::string ActiveBoardId;
    std::string ActivePieceId;
    std::string ActiveDiceId;
    // At most one record per class; readers take the first of a class.
    std::vector<Inventory::InventoryItem> Inventory;
    DateTime LastSaved;  // local time of the last write
    DateTime LastLogin;  // UTC time the start screen was last shown
    // The player's (seat One's) rolls of every match, by face; kept on this device only.
    DiceFaceCounts DiceRolls;

    // A new state: 500 coins, the default designs active, 4 bombs and the default designs in
    // the item list, both times now in UTC.
    GameState();

    bool operator==(const GameState&) const = default;
};

}  // namespace Kestrune::DataPersistence
