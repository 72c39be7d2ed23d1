/*
 * Plays a die roll as two tween sequences on the same transform, one turning the body and one
 * scaling it. The scale sequence is also the clock: it stops the spin, turns the body to the
 * rolled face and then reports back. Both entry points kill the two sequences first, so one roll
 * or pose replaces another.
 */
#include "game/match/DiceRollController.h"

#include "engine/core/Random.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"

namespace Kestrune {

using namespace Engine;

namespace {

// Indexes count from 0 but the settings number faces from 1, so index 5 looks for FaceIndex 6.
// Without settings or a matching entry the result is a default Vec3.
Vec3 FaceRotation(const Scriptables::DiceSettingsScriptable* settings, int index) {
    if (settings)
        for (const auto& info : settings->DiceFaceLocationInfos)
            if (info.FaceIndex == index + 1) return info.Rotation;
    return {};
}

}  // namespace

void DiceRollController::Show(const Scriptables::DiceSettingsScriptable* settings, int index) {
    m_Scale.Kill();
    m_Spin.Kill();
    GetTransform().SetLocalRotation(Quat::Euler(FaceRotation(settings, index)));
}

void DiceRollController::Roll(const Scriptables::DiceSettingsScriptable* settings, int index,
                              std::function<void()> done) {
    Transform& body = GetTransform();
    m_Scale.Kill();
    m_Spin.Kill();
    const Vec3 face = FaceRotation(settings, index);
    // The spin impulse: three random angles drawn when the roll starts.
    const Vec3 torque{Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f)};

    m_Spin = Tweens::NewSequence(&GetGameObject());
    m_Spin.Append(DOLocalRotate(body, JumpStartRotation, 0.1f));
    // No rigid body here: the impulse becomes a spin that slows down until the die lands.
    m_Spin.Append(DOLocalRotate(body, JumpStartRotation + torque * TorqueSpeed, 0.5f, RotateMode::FastBeyond360)
                      .SetEase(Ease::OutQuad));

    // Runs beside the spin: 0.1 + 0.25 + 0.25 = 0.6 s of scaling, then 0.15 s of landing, which
    // adds up to RollDuration. Changing one step means changing that constant too.
    m_Scale = Tweens::NewSequence(&GetGameObject());
    m_Scale.Append(DOScale(body, JumpStartScale, 0.1f));
    m_Scale.Append(DOScale(body, JumpScale, 0.25f));
    m_Scale.Append(DOScale(body, StartScale, 0.25f));
    // Both sequences write the local rotation, so the spin must be gone before the landing turn
    // starts.
    m_Scale.AppendCallback([this] { m_Spin.Kill(); });
    m_Scale.Append(DOLocalRotate(body, face, 0.15f));
    m_Scale.AppendCallback([done = std::move(done)] {
        if (done) done();
    });
}

void DiceRollController::OnDestroy() {
    m_Scale.Kill();
    m_Spin.Kill();
}

}  // namespace Kestrune
