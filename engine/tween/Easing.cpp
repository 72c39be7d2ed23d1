/*
 * Maps a tween's progress to an eased value with one closed formula per ease. Evaluate pins both
 * ends first, then picks the formula; the bounce and elastic families share the OutBounce and
 * Elastic helpers. In forms are Out forms turned round, and InOut forms join two half-size curves
 * that meet at 0.5. Nothing is stored between calls.
 */
#include "engine/tween/Easing.h"

#include <cmath>
#include <numbers>

namespace Kestrune::Engine {
namespace {

constexpr float HalfPi = std::numbers::pi_v<float> / 2;
constexpr float TwoPi = std::numbers::pi_v<float> * 2;

// Four parabolas of equal steepness, each touching 1 where it meets the next. The added constants
// are the low points of the rebounds. For t = 0.5 the second one applies: t becomes about -0.045,
// and the result is 0.0156 + 0.75 = 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Penner's elastic with an amplitude and a period; an amplitude below 1 is raised to 1 as in
// the original, so the curve still reaches its end value.
struct Elastic {
    // `s` shifts the sine so that Wave(0) is -1 for any amplitude. That is what makes the elastic
    // formulas meet their end values.
    float a, p, s;
    Elastic(float amplitude, float period, float defaultPeriod) {
        p = period > 0 ? period : defaultPeriod;
        if (amplitude < 1) {
            a = 1;
            s = p / 4;
        } else {
            a = amplitude;
            // An amplitude of at least 1 keeps 1 / a within asin's domain. At exactly 1 this gives
            // p / 4, the same as the branch above.
            s = p / TwoPi * std::asin(1 / a);
        }
    }
    float Wave(float t) const { return a * std::sin((t - s) * TwoPi / p); }
};

}  // namespace

float Easing::Evaluate(Ease ease, float t, float k, float amplitude, float period) {
    // Some formulas just miss their ends: InExpo would give 2^-10, about 0.001, at t = 0.
    // Returning early makes both ends exact and also keeps the square roots of the Circ eases from
    // going negative.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * HalfPi);
        case Ease::OutSine: return std::sin(t * HalfPi);
        case Ease::InOutSine: return -(std::cos(std::numbers::pi_v<float> * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        // The factor 2 brings the first half to 0.5 at t = 0.5, where the second half starts.
        // Higher powers need 4, 8 and 16 for the same reason.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
        case Ease::InOutQuint: return t < 0.5f ? 16 * std::pow(t, 5.0f) : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
        case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
        case Ease::InElastic: {
            Elastic e(amplitude, period, 0.3f);
            // Time now runs from -1 to 0, so the swing grows towards the end, where Wave(0) = -1
            // gives 1.
            t -= 1;
            return -std::pow(2.0f, 10 * t) * e.Wave(t);
        }
        case Ease::OutElastic: {
            Elastic e(amplitude, period, 0.3f);
            return std::pow(2.0f, -10 * t) * e.Wave(t) + 1;
        }
        case Ease::InOutElastic: {
            // Penner's form runs on a doubled time axis; the default period 0.45 is 0.3 * 1.5.
            Elastic e(amplitude, period, 0.45f);
            float u = t * 2 - 1;
            // Both halves meet at u = 0: -0.5 * -1 and 0.5 * -1 + 1 are each 0.5.
            if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * e.Wave(u);
            return 0.5f * std::pow(2.0f, -10 * u) * e.Wave(u) + 1;
        }
        // With the default k, t = 0.5 gives 0.338 - 0.425 = -0.088, so the value backs up below 0
        // first. A k of 0 leaves a plain cubic.
        case Ease::InBack: return (k + 1) * t * t * t - k * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (k + 1) * u * u * u + k * u * u;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, so a larger overshoot is used to keep the swing
            // visible.
            float c = k * 1.525f;
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
        }
        // Running OutBounce backwards and upside down puts the small bounces first.
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached just for a value outside the enum, which then behaves as Linear.
    return t;
}

const char* Easing::Name(Ease ease) {
    // Indexed by the enum's value, so the order must match Ease exactly; a new ease needs its name
    // at the same position.
    static const char* const names[] = {
        "Linear",     "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",    "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint",   "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc",  "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",    "InOutBack",
        "InBounce",   "OutBounce",  "InOutBounce",
    };
    // The unsigned cast turns a negative value into a huge one, so a single comparison catches
    // both ends of the range.
    auto i = static_cast<unsigned>(ease);
    return i < sizeof(names) / sizeof(names[0]) ? names[i] : "?";
}

}  // namespace Kestrune::Engine
