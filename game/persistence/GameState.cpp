/*
 * Fills a new save record; LastSaved is declared before LastLogin and so initialised first, which
 * lets one clock reading serve both.
 */
#include "game/persistence/GameState.h"

#include "game/common/Constants.h"
#include "game/persistence/DefaultItems.h"

namespace Kestrune::DataPersistence {

GameState::GameState()
    : ActiveBoardId(Constants::DefaultBoardId),
      ActivePieceId(Constants::DefaultPieceId),
      ActiveDiceId(Constants::DefaultDiceId),
      Inventory{DefaultItems::Bomb(4, Constants::BombCost), DefaultItems::Board(), DefaultItems::Piece(), DefaultItems::Dice()},
      LastSaved(DateTime::UtcNow()),
      LastLogin(LastSaved) {}

}  // namespace Kestrune::DataPersistence
