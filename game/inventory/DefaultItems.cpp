// The default item records. They live here, apart from the match classes they belong to, so
// that those classes can grow without touching the item list.
#include "game/battle/Bomb.h"
#include "game/common/Constants.h"
#include "game/match/Board.h"
#include "game/match/Dice.h"
#include "game/match/Piece.h"

namespace Kestrune {

using Inventory::InventoryItem;

InventoryItem Board::Create() {
    return {Constants::DefaultBoardId, "Board 0", 1, 0, Constants::VirtualCurrencyGemsKey, Constants::ItemClassBoard};
}

InventoryItem Piece::Create() {
    return {Constants::DefaultPieceId, "Piece Design 0", 1, 0, Constants::VirtualCurrencyGemsKey,
            Constants::ItemClassPiece};
}

InventoryItem Dice::Create() {
    return {Constants::DefaultDiceId, "Dice Design 0", 1, 0, Constants::VirtualCurrencyGemsKey,
            Constants::ItemClassDice};
}

InventoryItem Bomb::Create(int count, int cost) {
    return {Constants::BombItemId, "Bomb", count, cost, Constants::VirtualCurrencyCoinsKey, Constants::ItemClassBomb};
}

}  // namespace Kestrune
