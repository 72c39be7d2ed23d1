#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Text.h"

namespace Kestrune {

// "Loading" with one, two, three dots and none again, a step every half second.
class LoadingText : public Engine::Component {
public:
    static constexpr const char* BaseText = "Loading";
    static constexpr float StepInterval = 0.5f;

    void UpdateText();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Text> m_Text;
    Engine::CallHandle m_Repeat;
};

}  // namespace Kestrune
