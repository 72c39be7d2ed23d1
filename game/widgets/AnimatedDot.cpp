/*
 * Starts an endless up-and-down tween on enable and kills it on disable.
 */
#include "game/widgets/AnimatedDot.h"

#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"

namespace Kestrune::UI {

using namespace Engine;

void AnimatedDot::OnEnable() {
    Transform& t = GetTransform();
    Vec3 p = t.LocalPosition();
    // A dot disabled halfway up must start its next wave from height 0 again.
    t.SetLocalPosition({p.x, 0, p.z});
    m_Tween = DOLocalMove(t, {p.x, YOffset, p.z}, Duration).SetDelay(Delay).SetLoops(-1, LoopType::Yoyo);
}

void AnimatedDot::OnDisable() {
    m_Tween.Kill();
    Tweens::KillTweensOf(&GetGameObject());
}

}  // namespace Kestrune::UI
