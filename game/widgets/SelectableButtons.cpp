/*
 * Moves a shared highlighter and check mark to the tapped button in two stages: the mark shrinks,
 * then its completion starts the slide and the regrowth together. Enabling places the highlighter
 * at ActiveIndex without animation and subscribes to the buttons.
 */
#include "game/widgets/SelectableButtons.h"

#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"

namespace Kestrune::UI {

using namespace Engine;

namespace {
// The sign is tested first because a negative index would turn huge in the cast.
bool InRange(int index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }
}  // namespace

void SelectableButtons::OnEnable() {
    if (GameObject* h = Highlighter.Get(); h && InRange(ActiveIndex, Buttons.size()))
        if (Button* b = Buttons[ActiveIndex].Get()) h->GetTransform().SetLocalPosition(b->GetTransform().LocalPosition());
    for (size_t i = 0; i < Buttons.size(); ++i)
        if (Button* b = Buttons[i].Get())
            ListenWhileEnabled(b->onClick.Subscribe([this, i] { Highlight(static_cast<int>(i)); }));
}

void SelectableButtons::OnDestroy() { m_Animation.Kill(); }

void SelectableButtons::Highlight(int index) {
    // Stored before any check, so the next enable finds the right button even without a check
    // mark.
    ActiveIndex = index;
    GameObject* check = CheckMark.Get();
    if (!check) return;

    // A quicker second tap takes over from the first one's animation.
    m_Animation.Kill();
    // m_Animation holds only the shrinking; the slide and regrowth are kept nowhere, hence the
    // kill by object.
    Tweens::KillTweensOf(check);
    if (GameObject* h = Highlighter.Get()) Tweens::KillTweensOf(h);

    Ref<GameObject> checkRef(check);
    m_Animation = DOScale(check->GetTransform(), 0.0f, ScaleDuration).SetEase(Ease::OutQuad).OnComplete([this, index, checkRef] {
        GameObject* h = Highlighter.Get();
        GameObject* c = checkRef.Get();
        // Looked up again because the objects or the list may have changed during the shrinking.
        if (!h || !c || !InRange(index, Buttons.size())) return;
        Button* b = Buttons[index].Get();
        if (!b) return;
        // In the row's own space: a popup still scaling in moves the buttons' world positions.
        DOLocalMove(h->GetTransform(), b->GetTransform().LocalPosition(), MoveDuration).SetEase(Ease::OutQuad);
        DOScale(c->GetTransform(), 1.0f, ScaleDuration).SetEase(Ease::OutQuad);
    });
}

}  // namespace Kestrune::UI
