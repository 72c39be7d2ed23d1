/*
 * Holds the longer quaternion routines: conversion to Euler angles, interpolation and the angle
 * between two rotations. They expect unit quaternions.
 */
#include "engine/core/Math.h"

namespace Kestrune::Engine {

Vec3 Quat::ToEuler() const {
    // Inverse of Euler(): q = Y * X * Z.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the value slightly past 1, where asin returns NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey, ez;
    if (std::abs(sinX) < 0.9999f) {
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    } else {  // gimbal lock: put everything on Y
        // With X at 90 degrees, Y and Z turn about the same axis, so only their combined angle can
        // be recovered.
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0;
    }
    auto wrap = [](float rad) {
        float d = rad * Rad2Deg;
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        // A tiny negative angle such as -0.0001 would otherwise come out as 359.9999.
        if (d >= 359.9995f) d = 0;
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one takes the shorter way round.
    if (dot < 0) { b = {-b.x, -b.y, -b.z, -b.w}; dot = -dot; }
    // Nearly equal rotations make sin(th) close to zero, so they are blended linearly and
    // normalised instead.
    if (dot > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
        return {r.x / n, r.y / n, r.z / n, r.w / n};
    }
    float th = std::acos(dot), s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quat::Angle(Quat a, Quat b) {
    float dot = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    // The dot product is the cosine of half the angle: 0.7071 gives 45, doubled to 90 degrees.
    return 2.0f * std::acos(std::min(dot, 1.0f)) * Rad2Deg;
}

}  // namespace Kestrune::Engine
