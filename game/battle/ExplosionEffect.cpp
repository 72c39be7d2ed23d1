/*
 * Plays a one-shot explosion by queuing its tweens together in Start, staggered by delays, with no
 * per-frame code. Missing parts are skipped, so an effect without a ring or scorch still plays,
 * and the object's timed destruction ends it.
 */
#include "game/battle/ExplosionEffect.h"

#include <cmath>
#include <numbers>

#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

namespace Kestrune {

using namespace Engine;

namespace {

void FadeOut(GameObject* g, float duration, float delay) {
    if (!g) return;
    if (auto* image = g->GetComponent<Image>()) DOFade(*image, 0, duration).SetDelay(delay).SetEase(Ease::InQuad);
}

}  // namespace

void ExplosionEffect::Start() {
    if (GameObject* flash = Flash.Get()) {
        flash->GetTransform().SetLocalScale({0.25f, 0.25f, 1});
        DOScale(flash->GetTransform(), 1.6f, FlashDuration).SetEase(Ease::OutBack);
        DOLocalRotate(flash->GetTransform(), {0, 0, 40}, FlashDuration * 1.5f);
        FadeOut(flash, FlashDuration * 0.6f, FlashDuration * 0.5f);
    }
    if (GameObject* ring = Ring.Get()) {
        ring->GetTransform().SetLocalScale({0.4f, 0.4f, 1});
        DOScale(ring->GetTransform(), 2.4f, RingDuration).SetEase(Ease::OutCubic);
        FadeOut(ring, RingDuration * 0.7f, RingDuration * 0.3f);
    }
    // Starts at 0.7 s and ends at 1.2 s, just as the object is destroyed; a shorter Lifetime needs
    // this delay kept non-negative.
    FadeOut(Scorch.Get(), 0.5f, Lifetime - 0.5f);
    const size_t n = Sparks.size();
    for (size_t i = 0; i < n; ++i) {
        GameObject* spark = Sparks[i].Get();
        if (!spark) continue;
        const float a = static_cast<float>(i) * (2 * std::numbers::pi_v<float>) / static_cast<float>(n) + 0.3f;
        // Cycles through three distances, 71.25, 95 and 118.75, so that neighbouring sparks don't
        // form an even circle. An empty slot still keeps its angle.
        const float reach = SparkDistance * (0.75f + 0.25f * static_cast<float>(i % 3));
        DOLocalMove(spark->GetTransform(), {std::cos(a) * reach, std::sin(a) * reach, 0}, 0.5f).SetEase(Ease::OutCubic);
        DOScale(spark->GetTransform(), 0.3f, 0.5f).SetEase(Ease::InQuad);
        FadeOut(spark, 0.3f, 0.25f);
    }
    GameObject::Destroy(&GetGameObject(), Lifetime);
}

}  // namespace Kestrune
