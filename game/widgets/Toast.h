#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace Kestrune {

// A short message in a pill that fades in, stays a moment and fades out, taking no taps.
class Toast : public Engine::Component {
public:
    static constexpr float FadeSeconds = 0.25f;
    static constexpr float ShowSeconds = 2.5f;

    Engine::Ref<Engine::CanvasGroup> Group;
    Engine::Ref<Engine::Text> Label;

    void Show(const std::string& text, float seconds = ShowSeconds);
    bool IsShowing() const { return m_Left > 0; }
    const std::string& Shown() const { return m_Shown; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void FadeTo(float alpha);
    float m_Left = 0;
    std::string m_Shown;
    Engine::Tween m_Fade;
};

}  // namespace Kestrune
