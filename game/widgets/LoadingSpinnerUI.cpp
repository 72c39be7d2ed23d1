#include "game/widgets/LoadingSpinnerUI.h"

#include "engine/tween/TweenShortcuts.h"

namespace Kestrune::UI {

using namespace Engine;

void LoadingSpinnerUI::OnEnable() {
    m_Tween = DOLocalRotate(GetTransform(), {0, 0, -360}, TurnDuration, RotateMode::FastBeyond360)
                  .SetRelative()
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Restart);
}

// Re-enabling starts a fresh turn instead of stacking a second one.
void LoadingSpinnerUI::OnDisable() { m_Tween.Kill(); }

}  // namespace Kestrune::UI
