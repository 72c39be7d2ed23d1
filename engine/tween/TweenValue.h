#pragma once
#include <cmath>

#include "engine/core/Math.h"

namespace Kestrune::Engine {

// How a tween blends and offsets one value type. Specialised for the types tweens support:
// float, double, int (rounded), Vec2, Vec3, Color and Quat (slerp; relative means "rotate by").
template <typename T>
struct TweenValue;

template <>
struct TweenValue<float> {
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static float Add(float a, float b) { return a + b; }
};
template <>
struct TweenValue<double> {
    static double Lerp(double a, double b, float t) { return a + (b - a) * t; }
    static double Add(double a, double b) { return a + b; }
};
template <>
struct TweenValue<int> {
    static int Lerp(int a, int b, float t) {
        return a + static_cast<int>(std::lround(static_cast<double>(b - a) * static_cast<double>(t)));
    }
    static int Add(int a, int b) { return a + b; }
};
template <>
struct TweenValue<Vec2> {
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    static Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
};
template <>
struct TweenValue<Vec3> {
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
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
