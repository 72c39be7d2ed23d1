/*
 * Builds tweens that move, scale, turn, punch or shake a transform. Each function wraps a getter
 * and a setter on the transform and hands them to Tweens::To, bound to the transform's game
 * object. Plain moves, scales and turns blend from the current value to the target, while punches
 * and shakes go through OffsetTween, which adds a passing offset to a base value. Start values are
 * read when the tween first plays, not when the function is called, so a delayed tween starts from
 * wherever the transform is by then.
 */
#include "engine/tween/TweenShortcuts.h"

#include <memory>
#include <numbers>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"

namespace Kestrune::Engine {
namespace {

// Each shortcut captures the transform itself: the tween checks the owning object is alive
// before every write, and a transform lives exactly as long as its object.

// Euler angles tweened as angles, so a relative or beyond-360 turn keeps its full spin.
Tween EulerTween(Transform& t, Vec3 to, float duration, bool local) {
    // The three angles blend separately as plain numbers: from 0 to 720, an eased value of 0.5
    // shows 360.
    Transform* p = &t;
    return Tweens::To<Vec3>(
        &t.GetGameObject(), [p, local] { return local ? p->LocalEulerAngles() : p->EulerAngles(); },
        [p, local](Vec3 e) { local ? p->SetLocalEulerAngles(e) : p->SetEulerAngles(e); }, to, duration);
}

// The target angles become one orientation before blending, so whole turns are lost: 360 ends
// where 0 would.
Tween QuatTween(Transform& t, Vec3 to, float duration, bool local) {
    Transform* p = &t;
    return Tweens::To<Quat>(
        &t.GetGameObject(), [p, local] { return local ? p->LocalRotation() : p->Rotation(); },
        [p, local](Quat q) { local ? p->SetLocalRotation(q) : p->SetRotation(q); }, Quat::Euler(to), duration);
}

// A sine of `vibrato` half-swings under a linear fade. With vibrato 10 and elasticity 0.5, t =
// 0.05 gives 1 * 0.95 = 0.95, and t = 0.15 gives -1 * 0.5 * 0.85 = -0.425.
float PunchCurve(float t, int vibrato, float elasticity) {
    if (t <= 0 || t >= 1) return 0;
    float s = std::sin(std::numbers::pi_v<float> * t * static_cast<float>(std::max(1, vibrato)));
    if (s < 0) s *= elasticity;
    return s * (1 - t);
}

// A 0 -> 1 clock that offsets the value read at the start. The getter runs once, when the tween
// first plays, so it is where the base value is taken.
Tween OffsetTween(Transform& t, float duration, std::function<Vec3()> read, std::function<void(Vec3)> write,
                  std::function<Vec3(float)> offset) {
    // Getter and setter are separate closures, so they share the base through the heap; the getter
    // fills it before the first write.
    auto base = std::make_shared<Vec3>();
    return Tweens::To<float>(
               &t.GetGameObject(),
               [base, read = std::move(read)] {
                   *base = read();
                   // Starting at 0 and ending at 1 makes the tweened value the progress k itself.
                   // The ease is set to linear because the default OutQuad would bend that clock.
                   return 0.0f;
               },
               [base, write = std::move(write), offset = std::move(offset)](float k) { write(*base + offset(k)); },
               1.0f, duration)
        .SetEase(Ease::Linear);
}

Tween Punch(Transform& t, float duration, std::function<Vec3()> read, std::function<void(Vec3)> write, Vec3 punch,
            int vibrato, float elasticity) {
    // Above 1 the backward swings would outgrow the forward ones, and below 0 they would flip to
    // the forward side.
    elasticity = Clamp01(elasticity);
    return OffsetTween(t, duration, std::move(read), std::move(write),
                       [=](float k) { return punch * PunchCurve(k, vibrato, elasticity); });
}

}  // namespace

Tween DOMove(Transform& t, Vec3 to, float duration) {
    Transform* p = &t;
    return Tweens::To<Vec3>(&t.GetGameObject(), [p] { return p->Position(); }, [p](Vec3 v) { p->SetPosition(v); },
                            to, duration);
}

Tween DOLocalMove(Transform& t, Vec3 to, float duration) {
    Transform* p = &t;
    return Tweens::To<Vec3>(&t.GetGameObject(), [p] { return p->LocalPosition(); },
                            [p](Vec3 v) { p->SetLocalPosition(v); }, to, duration);
}

Tween DOAnchorPos(RectTransform& t, Vec2 to, float duration) {
    RectTransform* p = &t;
    return Tweens::To<Vec2>(&t.GetGameObject(), [p] { return p->AnchoredPosition(); },
                            [p](Vec2 v) { p->SetAnchoredPosition(v); }, to, duration);
}

Tween DOScale(Transform& t, Vec3 to, float duration) {
    Transform* p = &t;
    return Tweens::To<Vec3>(&t.GetGameObject(), [p] { return p->LocalScale(); }, [p](Vec3 v) { p->SetLocalScale(v); },
                            to, duration);
}

Tween DOScale(Transform& t, float to, float duration) { return DOScale(t, Vec3{to, to, to}, duration); }

// Only Fast goes through quaternions; any other mode blends raw angles and keeps full spins.
Tween DORotate(Transform& t, Vec3 to, float duration, RotateMode mode) {
    return mode == RotateMode::Fast ? QuatTween(t, to, duration, false) : EulerTween(t, to, duration, false);
}

Tween DOLocalRotate(Transform& t, Vec3 to, float duration, RotateMode mode) {
    return mode == RotateMode::Fast ? QuatTween(t, to, duration, true) : EulerTween(t, to, duration, true);
}

// The punch is added to the scale, not multiplied: scale 1 with punch 0.2 and vibrato 10 reaches
// about 1.19 in the first swing.
Tween DOPunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    return Punch(t, duration, [p] { return p->LocalScale(); }, [p](Vec3 v) { p->SetLocalScale(v); }, punch, vibrato,
                 elasticity);
}

Tween DOPunchPosition(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    return Punch(t, duration, [p] { return p->LocalPosition(); }, [p](Vec3 v) { p->SetLocalPosition(v); }, punch,
                 vibrato, elasticity);
}

Tween DOPunchRotation(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    return Punch(t, duration, [p] { return p->LocalEulerAngles(); }, [p](Vec3 v) { p->SetLocalEulerAngles(v); },
                 punch, vibrato, elasticity);
}

Tween DOShakePosition(Transform& t, float duration, float strength, int vibrato) {
    // Knots of a fading random walk; the first and last are zero so it starts and ends in place.
    int n = std::max(2, vibrato);
    // n segments need n + 1 knots; the loop fills only 1 to n - 1, which leaves both ends at zero.
    auto knots = std::make_shared<std::vector<Vec3>>(static_cast<size_t>(n) + 1);
    // The knots are drawn here, at the call, so creation order decides which random numbers a
    // shake gets, and looped cycles repeat the same path.
    RandomSource& rnd = Random::Source();
    for (int i = 1; i < n; ++i) {
        float angle = rnd.Range(0.0f, 2 * std::numbers::pi_v<float>);
        // With n = 10 the reach falls from 0.9 of `strength` at knot 1 to 0.1 at knot 9.
        // Directions stay in the XY plane.
        float fade = 1 - static_cast<float>(i) / static_cast<float>(n);
        (*knots)[static_cast<size_t>(i)] = Vec3{std::cos(angle), std::sin(angle), 0} * (strength * fade);
    }
    Transform* p = &t;
    return OffsetTween(t, duration, [p] { return p->LocalPosition(); }, [p](Vec3 v) { p->SetLocalPosition(v); },
                       [knots, n](float k) {
                           float x = Clamp01(k) * static_cast<float>(n);
                           // For n = 10, k = 0.25 gives x = 2.5, halfway between knots 2 and 3. At
                           // k = 1 the cap holds i at 9, so f is 1 and i + 1 is still the last
                           // knot.
                           auto i = static_cast<size_t>(std::min(x, static_cast<float>(n) - 1e-4f));
                           float f = x - static_cast<float>(i);
                           return Vec3::Lerp((*knots)[i], (*knots)[i + 1], f);
                       });
}

}  // namespace Kestrune::Engine
