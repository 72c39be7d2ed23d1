#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

namespace Kestrune::UI {

// A radio-style row of buttons with a highlight that slides under the chosen one while its
// check mark shrinks and grows back. It only animates: the buttons' own actions do the choosing.
class SelectableButtons : public Engine::Component {
public:
    static constexpr float ScaleDuration = 0.14f;
    static constexpr float MoveDuration = 0.2f;

    int ActiveIndex = 0;
    std::vector<Engine::Ref<Engine::Button>> Buttons;
    Engine::Ref<Engine::GameObject> Highlighter;
    Engine::Ref<Engine::GameObject> CheckMark;

    // What a tap on Buttons[index] does (also callable by screens that select in code).
    void Highlight(int index);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    Engine::Tween m_Animation;
};

}  // namespace Kestrune::UI
