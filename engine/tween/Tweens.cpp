/*
 * Forwards the static tween calls to the current engine's TweenManager. Creating a sequence goes
 * through Get, while the kills and queries go through Find and answer 0 or false when it returns
 * null. The pointer and Transform overloads all reduce to the ObjectId ones.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/GameObject.h"

namespace Kestrune::Engine {

Sequence Tweens::NewSequence(const Object* target) {
    return TweenManager::Get().NewSequence(target ? target->InstanceId() : ObjectId{});
}

int Tweens::KillTweensOf(ObjectId target, bool complete) {
    TweenManager* m = TweenManager::Find();
    return m ? m->KillTweensOf(target, complete) : 0;
}

int Tweens::KillTweensOf(const Object* target, bool complete) {
    // Null kills nothing; it is not turned into the empty ObjectId that NewSequence uses for no
    // target.
    return target ? KillTweensOf(target->InstanceId(), complete) : 0;
}

int Tweens::KillTweensOf(const Transform& t, bool complete) { return KillTweensOf(&t.GetGameObject(), complete); }

bool Tweens::IsTweening(ObjectId target) {
    TweenManager* m = TweenManager::Find();
    return m && m->IsTweening(target);
}

bool Tweens::IsTweening(const Object* target) { return target && IsTweening(target->InstanceId()); }

bool Tweens::IsTweening(const Transform& t) { return IsTweening(&t.GetGameObject()); }

int Tweens::KillAll(bool complete) {
    TweenManager* m = TweenManager::Find();
    return m ? m->KillAll(complete) : 0;
}

size_t Tweens::ActiveCount() {
    TweenManager* m = TweenManager::Find();
    return m ? m->ActiveCount() : 0;
}

}  // namespace Kestrune::Engine
