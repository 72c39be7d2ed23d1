#include "engine/tween/TweenCore.h"

#include <cmath>
#include <limits>

#include "engine/core/GuardedCall.h"

namespace Kestrune::Engine {

float TweenCore::PlayLength() const {
    if (Endless()) return std::numeric_limits<float>::infinity();
    return duration > 0 ? duration * static_cast<float>(LoopCount()) : 0.0f;
}

bool TweenCore::TargetsAlive() const { return target.IsNull() || Object::Resolve(target) != nullptr; }

void TweenCore::Fire(const std::function<void()>& fn) {
    if (fn) GuardedCall::Run("a tween callback", fn);
}

// A position exactly on a cycle boundary belongs to the cycle it ends, so a restarting tween
// shows its end value in that frame and starts over on the next.
void TweenCore::Split(float position, int& cycle, float& inCycle) const {
    if (position <= 0) {
        cycle = 0;
        inCycle = 0;
        return;
    }
    // Frame times add up with rounding: a hair past a boundary still counts as on it.
    float q = position / duration;
    float c = std::clamp(std::ceil(q - 1e-4f) - 1, 0.0f, 1e9f);
    cycle = static_cast<int>(c);
    inCycle = q - c >= 1 - 1e-4f ? duration : std::clamp(position - c * duration, 0.0f, duration);
    if (!Endless() && cycle >= LoopCount()) {
        cycle = LoopCount() - 1;
        inCycle = duration;
    }
}

void TweenCore::MoveTo(float pos) {
    if (!m_StartedUp) {
        m_StartedUp = true;
        Startup();
        if (killed) return;
    }
    if (duration <= 0) {  // instantaneous: show the end state once
        if (m_Fresh) RenderSpan(0, 0, true);
        m_Fresh = false;
        m_Position = pos;
        return;
    }
    int k0 = m_Cycle, k1;
    float l0 = m_InCycle, l1;
    float advance = pos - m_Position;
    if (advance >= 0 && l0 + advance < duration * (1 - 1e-3f)) {
        k1 = k0;  // the usual step: still inside the same cycle, no division needed
        l1 = l0 + advance;
    } else {
        Split(pos, k1, l1);
    }
    m_Cycle = k1;
    m_InCycle = l1;
    float from = CycleLocal(k0, l0);
    bool include = m_Fresh;
    m_Fresh = false;

    if (pos < m_Position) {
        // Backwards: only inside a parent that yoyos. Crossing our own loops backwards jumps.
        if (k1 != k0) from = CycleLocal(k1, duration);
        m_Position = pos;
        m_AtCycleEnd = false;
        RenderSpan(from, CycleLocal(k1, l1), false);
        return;
    }
    int k = k0;
    while (k < k1) {
        if (!m_AtCycleEnd) {
            RenderSpan(from, CycleLocal(k, duration), include);
            Fire(onStepComplete);
            if (killed) return;
        }
        m_AtCycleEnd = false;
        ++k;
        // After a long hitch skip whole pairs of cycles, so a yoyo keeps its direction.
        k += (k1 - k) & ~1;
        // A restart shows the cycle's start again (events at 0 fire again); a yoyo turns round
        // where it stands, so the turning point's events do not fire twice.
        include = loopType == LoopType::Restart;
        if (include) RenderStart();
        from = CycleLocal(k, 0);
        if (killed) return;
    }
    m_Position = pos;
    RenderSpan(from, CycleLocal(k1, l1), include);
    if (killed) return;
    if (l1 < duration) {
        m_AtCycleEnd = false;
    } else if (!m_AtCycleEnd) {
        m_AtCycleEnd = true;
        Fire(onStepComplete);
    }
}

bool TweenCore::Step(float dt) {
    if (m_DelayElapsed < delay) {
        m_DelayElapsed += dt;
        if (m_DelayElapsed < delay) return false;
        dt = m_DelayElapsed - delay;
        m_DelayElapsed = delay;
    }
    if (!m_Began) {
        m_Began = true;
        Fire(onStart);
        if (killed) return false;
    }
    float total = PlayLength();
    float next = m_Position + dt;
    bool done = !Endless() && next >= total - TimeEpsilon;
    if (done) next = total;
    MoveTo(next);
    if (killed) return false;
    // Keep an endless tween's clock small; two cycles keep the yoyo direction.
    if (Endless() && duration > 0 && m_Position > 2 * duration) {
        m_Position -= (std::ceil(m_Position / (2 * duration)) - 1) * 2 * duration;
        Split(m_Position, m_Cycle, m_InCycle);
    }
    Fire(onUpdate);
    if (killed) return false;
    if (done) {
        m_Complete = true;
        Fire(onComplete);
        return true;
    }
    return false;
}

void TweenCore::GotoEnd() {
    m_DelayElapsed = delay;
    if (!m_Began) {
        m_Began = true;
        Fire(onStart);
        if (killed) return;
    }
    if (Endless()) {
        if (!m_StartedUp) {
            m_StartedUp = true;
            Startup();
        }
        int k;
        float l;
        Split(m_Position, k, l);
        RenderSpan(m_Fresh ? 0 : CycleLocal(k, l), duration, m_Fresh);
        m_Fresh = false;
    } else {
        MoveTo(PlayLength());
    }
    if (killed) return;
    Fire(onUpdate);
    if (killed) return;
    m_Complete = true;
    Fire(onComplete);
}

void TweenCore::GotoInParent(float q) {
    if (q < delay) {
        if (!m_StartedUp) return;  // not reached yet: leave the target alone
        q = delay;
    }
    float total = PlayLength();
    float pos = std::clamp(q - delay, 0.0f, total);
    if (!m_Began) {
        m_Began = true;
        Fire(onStart);
        if (killed) return;
    }
    MoveTo(pos);
    if (killed) return;
    Fire(onUpdate);
    if (killed) return;
    bool atEnd = pos >= total - TimeEpsilon;
    if (atEnd && !m_Complete) {
        m_Complete = true;
        Fire(onComplete);
    } else if (!atEnd) {
        m_Complete = false;
    }
}

void TweenCore::Rewind() {
    if (m_StartedUp) RenderStart();
    m_Position = 0;
    m_Cycle = 0;
    m_InCycle = 0;
    m_Fresh = true;
    m_AtCycleEnd = false;
    m_Complete = false;
}

}  // namespace Kestrune::Engine
