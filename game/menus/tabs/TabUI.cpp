/*
 * Slides a tab's content horizontally and fades its button's image. Opening and closing share
 * m_Sequence, and each kills the running slide before starting its own, so a quick change of tab
 * does not leave two slides pulling at one object. The instant paths switch the content on or off
 * without starting a slide.
 */
#include "game/menus/tabs/TabUI.h"

#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

namespace Kestrune::Tabs {

using namespace Engine;

void TabUI::Awake() { m_ContentRect = TabContent; }

// Gives 0 without content or a RectTransform; the slide then starts and ends at x = 0.
float TabUI::Offset() const {
    GameObject* content = m_ContentRect.Get();
    RectTransform* rect = content ? content->GetRectTransform() : nullptr;
    return rect ? rect->Size().x : 0.0f;
}

void TabUI::FadeButton(Color to) {
    Button* button = TabButton.Get();
    Image* image = button ? button->GetGameObject().GetComponent<Image>() : nullptr;
    if (image) DOColor(*image, to, Duration).SetEase(TransitionEase);
}

void TabUI::SetContentX(float x) {
    if (GameObject* content = TabContent.Get()) {
        Vec3 p = content->GetTransform().LocalPosition();
        content->GetTransform().SetLocalPosition({x, p.y, p.z});
    }
}

void TabUI::Activate(bool transition, int direction) {
    FadeButton(ButtonActiveColor);
    GameObject* content = TabContent.Get();
    if (!content) return;
    if (!transition || !SmoothTransition) {
        content->SetActive(true);
        return;
    }
    // With content 1000 wide, direction -1 starts at x = 1000 and direction 1 at x = -1000; 0
    // counts as the latter.
    const float start = direction < 0 ? Offset() : -Offset();
    m_Sequence.Kill();
    // Moved to the edge while still hidden, so the content does not show at its old place first.
    SetContentX(start);
    content->SetActive(true);
    Vec3 p = content->GetTransform().LocalPosition();
    m_Sequence = Tweens::NewSequence(content);
    m_Sequence.Append(DOLocalMove(content->GetTransform(), {0, p.y, p.z}, Duration).SetEase(TransitionEase));
}

void TabUI::Deactivate(bool transition, int direction) {
    FadeButton(ButtonInactiveColor);
    GameObject* content = TabContent.Get();
    if (!content) return;
    // Resets x to 0 because the instant path of Activate shows the content wherever it stands.
    if (!transition) {
        SetContentX(0);
        content->SetActive(false);
        return;
    }
    if (!SmoothTransition) {
        content->SetActive(false);
        return;
    }
    const float end = direction < 0 ? Offset() : -Offset();
    m_Sequence.Kill();
    Vec3 p = content->GetTransform().LocalPosition();
    Ref<GameObject> ref(content);
    m_Sequence = Tweens::NewSequence(content);
    m_Sequence.Append(DOLocalMove(content->GetTransform(), {end, p.y, p.z}, Duration).SetEase(TransitionEase));
    // The content stays active until the slide has ended. This is why Activate kills the sequence
    // before showing the content: a late callback would hide a tab that was just reopened.
    m_Sequence.AppendCallback([ref] {
        if (GameObject* c = ref.Get()) c->SetActive(false);
    });
}

}  // namespace Kestrune::Tabs
