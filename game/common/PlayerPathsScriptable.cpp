#include "game/common/PlayerPathsScriptable.h"

#include <string>

namespace Kestrune::Scriptables {

const std::array<int, PlayerPathsScriptable::RingLength>& PlayerPathsScriptable::Ring() {
    static constexpr std::array<int, RingLength> ring{
        202, 187, 172, 157, 142, 126, 125, 124, 123, 122, 121, 106, 91,  92,  93,  94,  95,  96,
        82,  67,  52,  37,  22,  7,   8,   9,   24,  39,  54,  69,  84,  100, 101, 102, 103, 104,
        105, 120, 135, 134, 133, 132, 131, 130, 144, 159, 174, 189, 204, 219, 218, 217};
    return ring;
}

const std::array<int, 6>& PlayerPathsScriptable::HomeColumn(Enums::PlayerColor color) {
    static constexpr std::array<std::array<int, 6>, 4> columns{{
        {203, 188, 173, 158, 143, 128},  // Blue: up the bottom arm
        {107, 108, 109, 110, 111, 112},  // Red: right along the left arm
        {23, 38, 53, 68, 83, 98},        // Green: down the top arm
        {119, 118, 117, 116, 115, 114},  // Yellow: left along the right arm
    }};
    return columns[static_cast<size_t>(color) & 3];
}

std::vector<int32_t> PlayerPathsScriptable::StandardPath(Enums::PlayerColor color) {
    std::vector<int32_t> path;
    path.reserve(PathLength);
    const int offset = StartSpacing * static_cast<int>(color);
    // 51 ring cells: every ring cell but the one just before the colour's own start.
    for (int p = 0; p < RingLength - 1; ++p) path.push_back(Ring()[(offset + p) % RingLength]);
    for (int cell : HomeColumn(color)) path.push_back(cell);
    return path;
}

PlayerPathsScriptable::PlayerPathsScriptable() {
    for (int c = 0; c < 4; ++c) {
        auto color = static_cast<Enums::PlayerColor>(c);
        Data.push_back({std::to_string(c + 1), color, StandardPath(color)});
    }
}

}  // namespace Kestrune::Scriptables
