#pragma once
#include "engine/tween/Ease.h"

namespace Kestrune::Engine {

// Evaluates an ease at t in [0, 1]: 0 at t = 0, 1 at t = 1 (Back and Elastic overshoot between).
class Easing {
public:
    static constexpr float DefaultOvershoot = 1.70158f;  // Back: about 10% overshoot
    static constexpr float DefaultAmplitude = 1.0f;      // Elastic
    static constexpr float DefaultPeriod = 0.0f;         // Elastic: 0 picks 0.3 (0.45 for InOut)

    // `overshoot` shapes Back; `amplitude` and `period` shape Elastic.
    static float Evaluate(Ease ease, float t, float overshoot = DefaultOvershoot, float amplitude = DefaultAmplitude,
                          float period = DefaultPeriod);
    static const char* Name(Ease ease);
};

}  // namespace Kestrune::Engine
