#pragma once
#include <cstdint>

namespace Kestrune::Engine {

// Frame timing of the running engine. Scaled values follow TimeScale; unscaled ones do not.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double TimeSinceStart();          // scaled seconds since the engine started
    static double UnscaledTimeSinceStart();  // unscaled seconds
    static float TimeScale();
    static void SetTimeScale(float scale);
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static uint64_t FrameCount();
};

struct TimeState {
    float delta = 0;
    float unscaledDelta = 0;
    double time = 0;
    double unscaledTime = 0;
    float timeScale = 1;
    int targetFrameRate = 60;
    uint64_t frameCount = 0;
};

}  // namespace Kestrune::Engine
