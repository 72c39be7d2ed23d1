/*
 * Adds a dot on a repeating timer and returns to the bare word after the third.
 */
#include "game/widgets/LoadingText.h"

#include "engine/core/Runtime.h"

namespace Kestrune {

using namespace Engine;

void LoadingText::Awake() { m_Text = GetComponent<Text>(); }

void LoadingText::OnEnable() {
    if (Text* t = m_Text.Get()) t->text = BaseText;
}

void LoadingText::Start() {
    // The first dot appears at once; the timer waits a full step.
    UpdateText();
    m_Repeat = Kestrune::Engine::Runtime::Current().GetScheduler().InvokeRepeating(StepInterval, StepInterval,
                                                                         [this] { UpdateText(); }, InstanceId());
}

void LoadingText::OnDestroy() { m_Repeat.Cancel(); }

void LoadingText::UpdateText() {
    Text* t = m_Text.Get();
    if (!t) return;
    // The bare word has 7 characters: lengths 7 to 9 gain a dot, and 10 starts over.
    if (t->text.size() > 9)
        t->text = BaseText;
    else
        t->text += ".";
}

}  // namespace Kestrune
