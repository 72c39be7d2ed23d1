/*
 * Averages the rates of the frames in each interval and writes the result to the Text on its
 * object.
 */
#include "game/widgets/FPSDisplay.h"

#include <cstdio>

#include "engine/core/Time.h"

namespace Kestrune::Utility {

using namespace Engine;

std::string FPSDisplay::Format(float fps) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f FPS", static_cast<double>(fps));
    return buf;
}

void FPSDisplay::Awake() {
    m_Text = GetComponent<Text>();
    m_FPSTimeLeft = UpdateInterval;
}

void FPSDisplay::Update() {
    float dt = Time::DeltaTime();
    m_FPSTimeLeft -= dt;
    // A zero-length frame (a paused clock) says nothing about the rate.
    if (dt > 0) {
        // Dividing the time scale by the scaled delta cancels slow motion: at scale 0.5 a 60 FPS
        // frame lasts 1/120 here, and 0.5 / (1/120) is 60 again.
        m_FPSAccumulator += Time::TimeScale() / dt;
        ++m_FPSFrames;
    }
    if (m_FPSTimeLeft > 0) return;
    if (m_FPSFrames > 0)
        if (Text* t = m_Text.Get()) t->text = Format(m_FPSAccumulator / static_cast<float>(m_FPSFrames));
    m_FPSAccumulator = 0;
    m_FPSFrames = 0;
    m_FPSTimeLeft = UpdateInterval;
}

}  // namespace Kestrune::Utility
