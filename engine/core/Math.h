/*
 * Small value types for positions, rotations, colours and rectangles, with the arithmetic that
 * combines them. Operations return new values, except the += operators, which change the left
 * side. Rotations are built from an axis or Euler angles in degrees, chained with the quaternion
 * product and applied to a vector by Rotate, which relies on unit length.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Kestrune::Engine {

inline constexpr float Deg2Rad = std::numbers::pi_v<float> / 180.0f;
inline constexpr float Rad2Deg = 180.0f / std::numbers::pi_v<float>;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    // Exact comparison of floats, with no tolerance: results reached by different sums may differ.
    constexpr bool operator==(const Vec2&) const = default;
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    float Length() const { return std::sqrt(x * x + y * y); }
    float SqrLength() const { return x * x + y * y; }
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Deliberately not explicit: a Vec2 can be passed where a Vec3 is expected and lands on z = 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr bool operator==(const Vec3&) const = default;
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
};

// Unit quaternion. Euler angles are in degrees, applied Z, then X, then Y (as most engines do).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    static constexpr Quat Identity() { return {}; }
    static Quat AxisAngle(Vec3 axis, float degrees) {
        float h = degrees * Deg2Rad * 0.5f, s = std::sin(h);
        float len = axis.Length();
        // A zero axis has no direction; returning the identity avoids dividing by zero.
        if (len <= 0) return {};
        // Quaternions hold half the angle: 90 degrees about z gives about (0, 0, 0.707, 0.707).
        // Dividing by len lets callers pass an axis of any non-zero length.
        return {axis.x / len * s, axis.y / len * s, axis.z / len * s, std::cos(h)};
    }
    static Quat Euler(Vec3 deg) {
        // The rightmost factor acts on a vector first, so reordering these changes the resulting
        // rotation.
        return AxisAngle({0, 1, 0}, deg.y) * AxisAngle({1, 0, 0}, deg.x) * AxisAngle({0, 0, 1}, deg.z);
    }
    // Combines two rotations: a * b turns by b first, then by a. Swapping the operands generally
    // gives another rotation.
    Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // The conjugate, which equals the inverse only at unit length; nothing is normalised here.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Vec3 Rotate(Vec3 v) const {
        Vec3 u{x, y, z};
        // Two cross products replace the full q * v * inverse(q). Turning (1, 0, 0) by 90 degrees
        // about z: t is (0, 1.414, 0), t * w adds (0, 1, 0), the last cross adds (-1, 0, 0),
        // leaving (0, 1, 0).
        Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    Vec3 ToEuler() const;  // degrees in [0, 360)
    static Quat Slerp(Quat a, Quat b, float t);
    static float Angle(Quat a, Quat b);  // degrees between two rotations
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color Rgb(uint32_t hex, float a = 1) {
        // Red sits in the highest of the three bytes: 0xFF8000 gives 1, 0.502, 0. Bits above the
        // low 24 are ignored, so alpha comes only from the parameter.
        return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, a};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static Color Lerp(Color a, Color b, float t) {
        // Alpha is blended like the other channels, not used as a weight: halfway from Clear to
        // White is half-transparent mid grey.
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: the minimum corner
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    // All four edges count as inside, so a point on an edge shared by two rectangles is in both. A
    // negative width or height contains nothing.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// t is not clamped: Lerp(0, 10, 1.5) gives 15. Pass it through Clamp01 first to stay between a and
// b.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace Kestrune::Engine
