#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/common/Enums.h"

namespace Kestrune {

// One colour's route over the board: the 57 cell numbers it visits, from its start cell to the
// last cell of its home column.
struct PlayerPathInfo {
    std::string Key;
    Enums::PlayerColor Color = Enums::PlayerColor::Blue;
    std::vector<int32_t> Path;
};

}  // namespace Kestrune
