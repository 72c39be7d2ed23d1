#pragma once
#include <array>
#include <vector>

#include "game/common/PlayerPathInfo.h"

namespace Kestrune::Scriptables {

// The path data of the four colours. A new asset holds the board's standard routes, in the
// order Blue ("1"), Red ("2"), Green ("3"), Yellow ("4").
class PlayerPathsScriptable {
public:
    static constexpr int RingLength = 52;
    static constexpr int PathLength = 57;
    // Ring cells between two neighbouring colours' start cells.
    static constexpr int StartSpacing = 13;

    // The shared track in movement order, starting at Blue's start cell.
    static const std::array<int, RingLength>& Ring();
    // The six home-column cells of a colour, outer edge first.
    static const std::array<int, 6>& HomeColumn(Enums::PlayerColor color);
    // The standard 57-cell path of a colour.
    static std::vector<int32_t> StandardPath(Enums::PlayerColor color);

    PlayerPathsScriptable();

    std::vector<PlayerPathInfo> Data;
};

}  // namespace Kestrune::Scriptables
