/*
 * Answers lookups on one board design from its Settings and scene references. Missing data gives
 * an empty id, a null transform or a zero vector, so callers must be ready for those.
 */
#include "game/match/Board.h"

namespace Kestrune {

std::string Board::GetId() const { return Settings ? Settings->Id : std::string(); }

Engine::Transform* Board::GetGridParent() const {
    Engine::GameObject* grid = GridParent.Get();
    return grid ? &grid->GetTransform() : nullptr;
}

Engine::Vec3 Board::GetPosition(Enums::PlayerColor color, int index) const {
    if (!Settings) return {};
    const std::vector<Engine::Vec3>* list = nullptr;
    switch (color) {
        case Enums::PlayerColor::Blue: list = &Settings->BluePositions; break;
        case Enums::PlayerColor::Red: list = &Settings->RedPositions; break;
        case Enums::PlayerColor::Green: list = &Settings->GreenPositions; break;
        case Enums::PlayerColor::Yellow: list = &Settings->YellowPositions; break;
        default: return {};
    }
    // With four places in the list, index 4 gives zero, which a caller cannot tell from a place
    // stored at the origin.
    if (index < 0 || index >= static_cast<int>(list->size())) return {};
    return (*list)[static_cast<size_t>(index)];
}

void Board::OnEnable() {
    // The frame picture follows the design; it is drawn by the board template from Settings.
}

}  // namespace Kestrune
