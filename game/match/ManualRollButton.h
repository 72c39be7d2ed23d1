#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace Kestrune {

class ManualRollHandler;

// The seat's manual-roll button: a press offers a rewarded advertisement, and one watched to
// the end opens the face picker.
class ManualRollButton : public Engine::Component {
public:
    Engine::Ref<ManualRollHandler> Handler;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void OnClick();

    Engine::Ref<Engine::Button> m_Button;
};

}  // namespace Kestrune
