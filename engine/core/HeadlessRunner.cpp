/*
 * Advances an engine by a fixed time step, by frame count, by duration or until a condition holds.
 */
#include "engine/core/HeadlessRunner.h"

#include <cmath>

namespace Kestrune::Engine {

HeadlessRunner::HeadlessRunner(uint64_t seed, std::filesystem::path dataDir, float fixedDelta)
    : m_Engine(std::make_unique<Runtime>(EngineOptions{std::move(dataDir), seed, true})), m_Delta(fixedDelta) {}

void HeadlessRunner::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

void HeadlessRunner::RunFor(double seconds) {
    // Rounded because 1 second over a float 1/60 comes to just under 60, and truncating would lose
    // a frame.
    auto frames = static_cast<long>(std::llround(seconds / m_Delta));
    for (long i = 0; i < frames; ++i) Step();
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    double t = 0;
    while (!done()) {
        // The condition is tested before the time, so it gets a last look after the final step.
        if (t >= maxSeconds) return false;
        Step();
        t += m_Delta;
    }
    return true;
}

}  // namespace Kestrune::Engine
