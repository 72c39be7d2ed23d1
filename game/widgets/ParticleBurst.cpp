/*
 * Each Play creates Count images under its own object, starts a move, a shrink and a fade on each,
 * and schedules their destruction after Lifetime. No list of them is kept, so bursts can overlap
 * freely. With a positive RepeatEvery, enabling plays one burst at once and repeats until
 * disabled.
 */
#include "game/widgets/ParticleBurst.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTweens.h"

namespace Kestrune::UI {

void ParticleBurst::OnEnable() {
    if (RepeatEvery <= 0) return;
    Play();
    m_Repeat = Engine::Runtime::Current().GetScheduler().InvokeRepeating(RepeatEvery, RepeatEvery, [this] { Play(); },
                                                                        InstanceId());
}

void ParticleBurst::OnDisable() { m_Repeat.Cancel(); }

void ParticleBurst::Play() {
    ++m_Plays;
    using Engine::Random;
    for (int i = 0; i < Count; ++i) {
        // Spreads the glints evenly with a jitter of up to 0.3 of a slot. With Count 10 a slot is
        // 36 degrees, so glint 3 lies at 108 degrees, give or take 10.8.
        const float halfTurns = (static_cast<float>(i) + Random::Range(-0.3f, 0.3f)) * 2;
        const float angle = halfTurns * std::numbers::pi_v<float> / static_cast<float>(Count);
        const float reach = Distance * Random::Range(0.6f, 1.0f);
        const float size = Size * Random::Range(0.6f, 1.1f);
        Engine::Image* glint = Engine::UiBuilder::MakeImage(&GetGameObject(), "Particle " + std::to_string(i), ParticleSprite,
                                                            {0, 0}, {size, size}, Tint);
        // Keeps the glints from catching taps meant for what lies under them.
        glint->raycastTarget = false;
        auto& t = *glint->GetGameObject().GetRectTransform();
        // Out and a little down, as if thrown up and falling back.
        const Engine::Vec2 to{std::cos(angle) * reach, std::sin(angle) * reach - Distance * 0.25f};
        // With Distance 120 the drop is 30, so a full-reach glint thrown straight up ends at 90.
        Engine::DOAnchorPos(t, to, Lifetime).SetEase(Engine::Ease::OutCubic);
        Engine::DOScale(t, 0.3f, Lifetime).SetEase(Engine::Ease::InQuad);
        Engine::DOFade(*glint, 0, Lifetime).SetEase(Engine::Ease::InQuad);
        Engine::GameObject::Destroy(&glint->GetGameObject(), Lifetime);
    }
}

}  // namespace Kestrune::UI
