#pragma once
#include <functional>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace Kestrune::Engine {

// Entry points for tweens on the current engine.
class Tweens {
public:
    // Tweens any value through a getter and a setter, bound to `target` (null: bound to nothing,
    // so the callbacks must stay valid on their own). T is float, double, int, Vec2, Vec3, Color
    // or Quat, taken from `end`:
    //     Tweens::To(group, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 0.0f, 0.25f);
    template <typename T>
    static Tween To(const Object* target, std::function<std::type_identity_t<T>()> getter,
                    std::function<void(std::type_identity_t<T>)> setter, T end, float duration) {
        return TweenManager::Get().To<T>(target ? target->InstanceId() : ObjectId{}, std::move(getter),
                                         std::move(setter), end, duration);
    }
    template <typename T>
    static Tween To(ObjectId target, std::function<std::type_identity_t<T>()> getter,
                    std::function<void(std::type_identity_t<T>)> setter, T end, float duration) {
        return TweenManager::Get().To<T>(target, std::move(getter), std::move(setter), end, duration);
    }

    // A new, empty sequence; with a target it also stops when that object is freed.
    static Sequence NewSequence(const Object* target = nullptr);

    // Kills every tween of the target (sequences holding one of its tweens included); returns how many.
    static int KillTweensOf(const Object* target, bool complete = false);
    static int KillTweensOf(ObjectId target, bool complete = false);
    static int KillTweensOf(const Transform& transform, bool complete = false);
    static bool IsTweening(const Object* target);
    static bool IsTweening(ObjectId target);
    static bool IsTweening(const Transform& transform);
    static int KillAll(bool complete = false);
    static size_t ActiveCount();
};

}  // namespace Kestrune::Engine
