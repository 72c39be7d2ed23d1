/*
 * Sets the starting values of a new save record; GameStateJson::Read begins from them too, so keys
 * absent from the text keep these defaults.
 */
#include "game/persistence/GameState.h"

#include "game/battle/Bomb.h"
#include "game/common/Constants.h"
#include "game/match/Board.h"
#include "game/match/Dice.h"
#include "game/match/Piece.h"

namespace Kestrune::DataPersistence {

// LastLogin copies LastSaved, which is declared before it, so both start equal.
GameState::GameState()
    : ActiveBoardId(Constants::DefaultBoardId),
      ActivePieceId(Constants::DefaultPieceId),
      ActiveDiceId(Constants::DefaultDiceId),
      Inventory{Bomb::Create(4, Constants::BombCost), Board::Create(), Piece::Create(), Dice::Create()},
      LastSaved(DateTime::UtcNow()),
      LastLogin(LastSaved) {}

}  // namespace Kestrune::DataPersistence
