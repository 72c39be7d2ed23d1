#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace Kestrune::Engine {

class TweenCore;
class TweenManager;

// A weak handle to a running tween. Keep it as long as you like: once the tween has completed or
// been killed, every call on the handle does nothing and the queries answer false / 0.
// Settings are meant to be made right after creation (before the first frame plays it); the
// setters return the handle, so they chain:
//     DOMove(t, to, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete([this] { ... });
//
// Every tween is bound to a target object. When the target is freed the tween stops by itself
// without touching it and without calling any of its callbacks (they usually capture the target).
class Tween {
public:
    Tween() = default;

    bool IsActive() const;   // alive: not yet completed or killed
    bool IsPlaying() const;  // alive and not paused
    bool IsNested() const;   // played by a sequence (control it through the sequence)
    ObjectId Target() const;
    // Seconds of one cycle, or of every cycle (endless: infinity). 0 for a dead tween.
    float Duration(bool includeLoops = true) const;
    float Elapsed() const;  // time played, without the delay

    Tween& SetEase(Ease ease);
    // Overshoot for Back, amplitude (and period) for Elastic.
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0);
    Tween& SetEase(std::function<float(float)> curve);  // t in [0, 1] -> 0 at 0, 1 at 1
    Tween& SetDelay(float seconds);  // before the first cycle only
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: endless
    Tween& SetRelative(bool relative = true);  // the end value is an offset from the start value
    Tween& SetUpdate(bool unscaledTime);  // true: ignores the time scale (pause menus)

    Tween& OnStart(std::function<void()> fn);         // once, when it first plays (after the delay)
    Tween& OnUpdate(std::function<void()> fn);        // after each step that moved it
    Tween& OnStepComplete(std::function<void()> fn);  // at the end of each cycle
    Tween& OnComplete(std::function<void()> fn);      // when it reaches its end
    Tween& OnKill(std::function<void()> fn);          // when it is removed (also after completing)

    // Removes the tween; with `complete` it first jumps to the end and fires OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end (firing the callbacks on the way) and removes the tween.
    void Complete();
    void Pause();
    void Play();
    void TogglePause();

    bool operator==(const Tween& o) const { return m_Slot == o.m_Slot && m_Generation == o.m_Generation; }

protected:
    friend class TweenManager;
    friend class Sequence;
    Tween(uint32_t slot, uint32_t generation) : m_Slot(slot), m_Generation(generation) {}
    TweenCore* Core() const;
    TweenCore* TopLevelCore() const;  // null when nested or dead

    uint32_t m_Slot = 0;
    uint32_t m_Generation = 0;  // 0: null handle
};

}  // namespace Kestrune::Engine
