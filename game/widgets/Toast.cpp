/*
 * Shows a text for a while: Show fades the group in and sets a countdown, and Update fades it out
 * when that runs out.
 */
#include "game/widgets/Toast.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace Kestrune {

using namespace Engine;

void Toast::Show(const std::string& text, float seconds) {
    m_Shown = text;
    if (Text* label = Label.Get()) label->SetText(text);
    m_Left = seconds;
    FadeTo(1);
}

void Toast::Update() {
    // Once the countdown is spent nothing more happens, so the fade-out starts only once.
    if (m_Left <= 0) return;
    m_Left -= Time::DeltaTime();
    if (m_Left <= 0) FadeTo(0);
}

void Toast::OnDestroy() { m_Fade.Kill(); }

void Toast::FadeTo(float alpha) {
    CanvasGroup* group = Group.Get();
    if (!group) return;
    // Stops a running fade, so two never pull the alpha in opposite directions.
    m_Fade.Kill();
    Ref<CanvasGroup> ref(group);
    m_Fade = Tweens::To<float>(
        group, [ref] { return ref ? ref->alpha : 0.0f; },
        [ref](float a) {
            if (CanvasGroup* g = ref.Get()) g->alpha = std::clamp(a, 0.0f, 1.0f);
        },
        alpha, FadeSeconds);
}

}  // namespace Kestrune
