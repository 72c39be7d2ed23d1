#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/inventory/BoardSettingsScriptable.h"
#include "game/inventory/DiceSettingsScriptable.h"
#include "game/inventory/PieceSettingsScriptable.h"

namespace Kestrune {

// The board, piece and dice designs the match scene offers, and the active ids of the profile.
// Holds the two built-in designs of each kind until the design assets come from their folders.
class MatchDesigns {
public:
    static constexpr float CellSize = 68;

    using BoardList = std::vector<std::shared_ptr<const Scriptables::BoardSettingsScriptable>>;
    using PieceList = std::vector<std::shared_ptr<const Scriptables::PieceSettingsScriptable>>;
    using DiceList = std::vector<std::shared_ptr<const Scriptables::DiceSettingsScriptable>>;

    static const BoardList& Boards();
    static const PieceList& Pieces();
    static const DiceList& Dices();
    static std::string ActiveBoardId();
    static std::string ActivePieceId();
    static std::string ActiveDiceId();

    // Local position (board centre at the origin, y up) of the centre of cell n (1-225).
    static Engine::Vec3 CellPosition(int n);
    // The standard safe cells: the four start cells and the star eight cells past each.
    static std::vector<int> StandardSafeCells();
};

}  // namespace Kestrune
