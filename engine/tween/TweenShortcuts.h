#pragma once
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

// Shortcut tweens of transforms, bound to the transform's game object.
namespace Kestrune::Engine {

Tween DOMove(Transform& t, Vec3 to, float duration);        // world position
Tween DOLocalMove(Transform& t, Vec3 to, float duration);   // local position
Tween DOAnchorPos(RectTransform& t, Vec2 to, float duration);
Tween DOScale(Transform& t, Vec3 to, float duration);       // local scale
Tween DOScale(Transform& t, float to, float duration);      // uniform local scale
Tween DORotate(Transform& t, Vec3 toEuler, float duration, RotateMode mode = RotateMode::Fast);       // world
Tween DOLocalRotate(Transform& t, Vec3 toEuler, float duration, RotateMode mode = RotateMode::Fast);  // local

// A kick towards `punch` that springs back to the start value: `vibrato` half-swings, the swings
// past the start `elasticity` (0..1) as large as the others.
Tween DOPunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);  // local
Tween DOPunchRotation(Transform& t, Vec3 punchEuler, float duration, int vibrato = 10, float elasticity = 1);
// Jitters the local position up to `strength` units, fading out and ending where it began.
// Directions come from the engine's random source, so a seeded run repeats.
Tween DOShakePosition(Transform& t, float duration, float strength, int vibrato = 10);

}  // namespace Kestrune::Engine
