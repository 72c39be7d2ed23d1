/*
 * Releases smoke images from a repeating scheduler call between Play and Stop. Stop ends only the
 * repeat: puffs already released finish their tweens and are destroyed by their own delay.
 */
#include "game/match_ui/SmokeEffect.h"

#include "engine/core/Runtime.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTweens.h"

namespace Kestrune {

void SmokeEffect::Play() {
    // Keeps a second Play from starting another repeat over the handle Stop needs.
    if (m_Playing) return;
    m_Playing = true;
    Puff();
    m_Repeat = Engine::Runtime::Current().GetScheduler().InvokeRepeating(PuffInterval, PuffInterval, [this] { Puff(); },
                                                                        InstanceId());
}

void SmokeEffect::Stop() {
    m_Playing = false;
    m_Repeat.Cancel();
}

void SmokeEffect::Puff() {
    Engine::GameObject* parent = PuffParent.Get();
    if (!parent) parent = &GetGameObject();
    Engine::Image* puff = Engine::UiBuilder::MakeImage(parent, "Smoke", PuffSprite, {0, 0}, {PuffSize, PuffSize}, m_Color);
    puff->raycastTarget = false;
    puff->GetTransform().SetPosition(GetTransform().Position());
    ++m_Puffs;
    Engine::DOScale(puff->GetTransform(), 2.2f, PuffLifetime).SetEase(Engine::Ease::OutQuad);
    Engine::DOFade(*puff, 0, PuffLifetime).SetEase(Engine::Ease::InQuad);
    // At 0.06 s apart and 0.7 s of life, eleven or twelve puffs are alive at once.
    Engine::GameObject::Destroy(&puff->GetGameObject(), PuffLifetime);
}

}  // namespace Kestrune
