#pragma once
#include <cmath>
#include <type_traits>

#include "engine/core/Math.h"

namespace Kestrune::Engine {

// How a tween blends and offsets one value type: float, double, Vec2 and Vec3 by their own
// arithmetic; int (rounded), Color and Quat (slerp; relative means "rotate by") specialised.
template <typename T>
struct TweenValue {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, Vec2> ||
                      std::is_same_v<T, Vec3>,
                  "tweens blend float, double, int, Vec2, Vec3, Color and Quat");
    static T Lerp(T a, T b, float t) { return a + (b - a) * t; }
    static T Add(T a, T b) { return a + b; }
};
template <>
struct TweenValue<int> {
    static int Lerp(int a, int b, float t) {
        return a + static_cast<int>(std::lround(static_cast<double>(b - a) * static_cast<double>(t)));
    }
    static int Add(int a, int b) { return a + b; }
};
template <>
struct TweenValue<Color> {
    static Color Lerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
    static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
};
template <>
struct TweenValue<Quat> {
    // Unclamped t (Back, Elastic) still slerps sensibly: Slerp extrapolates along the same arc.
    static Quat Lerp(Quat a, Quat b, float t) { return Quat::Slerp(a, b, t); }
    static Quat Add(Quat a, Quat b) { return a * b; }
};

}  // namespace Kestrune::Engine
