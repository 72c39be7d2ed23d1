#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Easing.h"

namespace Kestrune::Engine {

class TweenManager;

// The state and timing of one tween, shared by value tweens and sequences. Owned by the
// TweenManager; game code holds a Tween handle instead.
//
// Time model: a tween waits `delay`, then plays `loops` cycles of `duration` seconds. Position is
// the time played so far (without the delay). A yoyo cycle with an odd index plays backwards.
class TweenCore {
public:
    TweenCore() = default;
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // ---- settings
    ObjectId target;  // null: not bound to an object
    float duration = 0;
    float delay = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = Easing::DefaultOvershoot;
    float amplitude = Easing::DefaultAmplitude;
    float period = Easing::DefaultPeriod;
    std::function<float(float)> customEase;
    bool relative = false;
    bool unscaled = false;
    bool paused = false;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // ---- bookkeeping of the manager
    TweenManager* manager = nullptr;
    uint32_t slot = 0;
    uint32_t generation = 0;
    TweenCore* parent = nullptr;  // the sequence that plays this one
    bool killed = false;
    std::vector<ObjectId> indexedTargets;  // where the by-target index lists this (top level only)

    bool Endless() const { return loops < 0; }
    int LoopCount() const { return loops < 0 ? -1 : (loops < 1 ? 1 : loops); }
    float PlayLength() const;  // every cycle; infinity when endless
    float FullLength() const { return delay + PlayLength(); }
    bool HasBegun() const { return m_Began; }
    bool IsComplete() const { return m_Complete; }
    float Position() const { return m_Position; }

    // False once the target (or, for a sequence, any target inside it) has been freed.
    virtual bool TargetsAlive() const;
    // Extra time a sequence needs from this child: the children of a sequence never loop endlessly.
    void MakeFinite() {
        if (loops < 0) loops = 1;
    }

    // Advances a top-level tween; true when it completed in this step.
    bool Step(float dt);
    // Jumps to the end firing the callbacks on the way (an endless tween goes to its end value).
    void GotoEnd();
    // Plays to time q of the parent sequence's timeline for this child (q counts the delay).
    void GotoInParent(float q);
    // Back to the start, without callbacks (a restarting parent).
    void Rewind();

protected:
    static constexpr float TimeEpsilon = 1e-5f;

    float EasedValue(float t) const {
        return customEase ? customEase(t) : Easing::Evaluate(ease, t, overshoot, amplitude, period);
    }
    // Reads the start values, once, when the tween first plays.
    virtual void Startup() = 0;
    // Shows the state at cycle-local time `to`, coming from `from` (backwards when to < from).
    // Events exactly at `from` count only when `includeFrom`.
    virtual void RenderSpan(float from, float to, bool includeFrom) = 0;
    // Shows the state at the start of a cycle.
    virtual void RenderStart() = 0;
    void Fire(const std::function<void()>& fn);

private:
    void MoveTo(float position);
    float CycleLocal(int cycle, float inCycle) const {
        return (loopType == LoopType::Yoyo && (cycle & 1)) ? duration - inCycle : inCycle;
    }
    void Split(float position, int& cycle, float& inCycle) const;

    float m_Position = 0;
    int m_Cycle = 0;  // Split(m_Position), kept up to date
    float m_InCycle = 0;
    float m_DelayElapsed = 0;
    bool m_StartedUp = false;
    bool m_Began = false;
    bool m_Fresh = true;        // nothing shown yet in the current cycle
    bool m_AtCycleEnd = false;  // standing on the end of a cycle, its OnStepComplete fired
    bool m_Complete = false;
};

}  // namespace Kestrune::Engine
