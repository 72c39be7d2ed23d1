/*
 * The order of the nine alignments is their encoding: MiddleRight is 5, so row 5 / 3 = 1 and
 * column 5 % 3 = 2.
 */
#pragma once

namespace Kestrune::Engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// 0 = left/upper, 1 = centre/middle, 2 = right/lower.
inline int HorizontalOf(TextAnchor a) { return static_cast<int>(a) % 3; }
inline int VerticalOf(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace Kestrune::Engine
