/*
 * Forwards calls on a weak handle to the core that its slot and generation resolve to. Each call
 * looks the core up afresh through Core(), so a handle kept past the tween's end falls through to
 * a default answer or does nothing. Settings are written straight into the core's fields, while
 * kill and pause calls go through TopLevelCore(), which leaves a nested tween to its sequence.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace Kestrune::Engine {

TweenCore* Tween::Core() const {
    if (m_Generation == 0) return nullptr;
    TweenManager* m = TweenManager::Find();
    return m ? m->Resolve(m_Slot, m_Generation) : nullptr;
}

TweenCore* Tween::TopLevelCore() const {
    TweenCore* c = Core();
    return c && !c->parent ? c : nullptr;
}

bool Tween::IsActive() const { return Core() != nullptr; }

bool Tween::IsPlaying() const {
    TweenCore* c = Core();
    if (!c) return false;
    while (c->parent) c = c->parent;
    // Stepping checks only the root's flag, so a child's own flag, perhaps set before it was
    // nested, has no say.
    return !c->paused;
}

bool Tween::IsNested() const {
    TweenCore* c = Core();
    return c && c->parent;
}

ObjectId Tween::Target() const {
    TweenCore* c = Core();
    return c ? c->target : ObjectId{};
}

float Tween::Duration(bool includeLoops) const {
    TweenCore* c = Core();
    if (!c) return 0;
    // With a duration of 0.5 and 4 loops this gives 2 or 0.5; the delay is in neither.
    return includeLoops ? c->PlayLength() : c->duration;
}

float Tween::Elapsed() const {
    TweenCore* c = Core();
    return c ? c->Position() : 0;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenCore* c = Core()) {
        c->ease = ease;
        // A custom curve takes precedence when the value is eased, so left in place it would hide
        // the new ease.
        c->customEase = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (TweenCore* c = Core()) {
        c->ease = ease;
        c->customEase = nullptr;
        bool elastic = ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic;
        (elastic ? c->amplitude : c->overshoot) = overshootOrAmplitude;
        c->period = period;
    }
    return *this;
}

Tween& Tween::SetEase(std::function<float(float)> curve) {
    // An empty function falls back to the ease set before.
    if (TweenCore* c = Core()) c->customEase = std::move(curve);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenCore* c = Core(); c && !c->HasBegun()) c->delay = seconds > 0 ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenCore* c = Core(); c && !c->parent) {
        // Every negative count becomes -1, the endless mark. Nested tweens are skipped above
        // because a sequence needs children of finite length.
        c->loops = loops < 0 ? -1 : loops;
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenCore* c = Core(); c && !c->HasBegun()) c->relative = relative;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    // The manager reads this on top-level tweens only; a nested one follows its root's clock.
    if (TweenCore* c = Core()) c->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    if (TweenCore* c = Core()) c->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (TweenCore* c = Core()) c->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (TweenCore* c = Core()) c->onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (TweenCore* c = Core()) c->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (TweenCore* c = Core()) c->onKill = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    // Works on a paused tween too. If the target is already freed, the manager drops the tween
    // without jumping to the end or calling OnKill.
    if (TweenCore* c = TopLevelCore()) c->manager->Kill(c, complete);
}

void Tween::Complete() { Kill(true); }

void Tween::Pause() {
    if (TweenCore* c = TopLevelCore()) c->paused = true;
}

void Tween::Play() {
    if (TweenCore* c = TopLevelCore()) c->paused = false;
}

void Tween::TogglePause() {
    if (TweenCore* c = TopLevelCore()) c->paused = !c->paused;
}

}  // namespace Kestrune::Engine
