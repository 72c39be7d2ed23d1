#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "game/menus/tabs/AbstractTab.h"

namespace Kestrune::Tabs {

// A tab whose content slides in from the side it lies on and out to the other, while its
// button's colour fades between the active and inactive colours.
class TabUI : public AbstractTab {
public:
    static constexpr float Duration = 0.5f;
    static constexpr Engine::Ease TransitionEase = Engine::Ease::OutQuart;

    bool SmoothTransition = true;

    void Activate(bool transition, int direction) override;
    void Deactivate(bool transition, int direction) override;

    // How far the content slides: its own width.
    float Offset() const;

protected:
    void Awake() override;

private:
    void FadeButton(Engine::Color to);
    void SetContentX(float x);
    Engine::Sequence m_Sequence;
    Engine::Ref<Engine::GameObject> m_ContentRect;
};

}  // namespace Kestrune::Tabs
