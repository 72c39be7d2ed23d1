/*
 * Runs a dialog through opening, open, closing and closed with two independent tweens, one scaling
 * the panel and one fading the backdrop. The three flags follow the panel's tween alone and change
 * in its completion, or at once when there is no panel. Before the panel grows, Open restores its
 * tap targets and lifts it clear of a banner. Close lets taps through first, then leaves hiding
 * the objects and disabling the canvas to the tweens' completions.
 */
#include "game/widgets/Popup.h"

#include <algorithm>

#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PointerHandler.h"
#include "platform/AdNetwork.h"

namespace Kestrune {

using namespace Engine;

namespace {
// Back eases overshoot below 0; a group's alpha stays a fraction.
Tween FadeGroup(CanvasGroup& group, float to, float duration) {
    // The tween can outlive the group, so both callbacks go through a Ref and test it.
    Ref<CanvasGroup> ref(&group);
    return Tweens::To<float>(
        &group, [ref] { return ref ? ref->alpha : 0.0f; },
        [ref](float a) {
            if (ref) ref->alpha = std::clamp(a, 0.0f, 1.0f);
        },
        to, duration);
}
// A handler on the object or above it, up to the popup's panel.
bool UnderAHandler(const GameObject& object, const GameObject* top) {
    for (const GameObject* g = &object; g; g = g->Parent()) {
        for (const auto& c : g->Components())
            if (dynamic_cast<const PointerHandler*>(c.get())) return true;
        // Checked after the components, so a handler on the panel itself counts too.
        if (g == top) break;
    }
    return false;
}
constexpr float CanvasTop = 960;
constexpr float BannerMargin = 12;

// The top of the banner's strip in canvas units, when one is shown at the bottom.
std::optional<float> BannerTop() {
    GameObject* banner = Platform::AdNetwork::BannerObject();
    if (!banner || !banner->ActiveInHierarchy()) return std::nullopt;
    std::optional<float> top;
    for (Graphic* g : banner->GetComponentsInChildren<Graphic>()) {
        if (g->GetGameObject().Name() != "Background") continue;
        const Quad q = g->ToCanvas(g->LocalRect(), DrawContext{});
        // Takes the highest of the four corners, which holds for a rotated strip as well.
        top = std::max({q.bl.y, q.br.y, q.tl.y, q.tr.y});
    }
    // Only a strip whose top lies below 0 counts as a bottom banner.
    return top && *top < 0 ? top : std::nullopt;
}
}  // namespace

void Popup::KeepClearOfBanner() {
    GameObject* content = Content.Get();
    RectTransform* rt = content ? content->GetRectTransform() : nullptr;
    if (!rt) return;
    // The resting position is stored once, and each call starts from it, so lifts do not add up
    // over repeated openings and the panel returns home when the banner is gone.
    if (!m_ContentHome) m_ContentHome = rt->AnchoredPosition();
    rt->SetAnchoredPosition(*m_ContentHome);
    const std::optional<float> banner = BannerTop();
    if (!banner) return;
    const float middle = content->GetTransform().Position().y, half = rt->Size().y / 2;
    // The smaller of the lift needed and the room above. With the banner's top at -800, the middle
    // at 0 and half 850, the need is 62 and the room 110, so it moves 62. With half 900 the need
    // is 112 but the room only 60, so it moves 60.
    const float up = std::min(*banner + BannerMargin - (middle - half), CanvasTop - (middle + half));
    if (up > 0) rt->SetAnchoredPosition({m_ContentHome->x, m_ContentHome->y + up});
}

void Popup::LetTapsThrough(bool through) {
    // The backdrop blocks again only when the popup opens: it fades out after the panel has gone.
    if (CanvasGroup* backdrop = Backdrop.Get(); backdrop && through) backdrop->blocksRaycasts = false;
    // Undoes the previous pass first. The list holds only graphics switched off here, so those
    // that never took taps stay that way.
    for (const auto& ref : m_PassedThrough)
        if (Graphic* g = ref.Get()) g->raycastTarget = true;
    m_PassedThrough.clear();
    GameObject* content = Content.Get();
    if (!through || !content) return;
    for (Graphic* g : content->GetComponentsInChildren<Graphic>(true))
        if (g->raycastTarget && !UnderAHandler(g->GetGameObject(), content)) {
            g->raycastTarget = false;
            m_PassedThrough.emplace_back(g);
        }
}

void Popup::Awake() {
    m_AudioSource = GetComponent<AudioSource>();
    if (DisableCanvasOnClose) m_Canvas = GetComponent<Canvas>();
}

void Popup::OnDestroy() {
    // The completions capture this component, so the tweens must not run on after it.
    m_ContentTween.Kill();
    m_BackdropTween.Kill();
}

void Popup::Open() {
    // m_IsOpen stays true until the panel has shrunk, so an Open during the closing is ignored as
    // well.
    if (m_IsOpen || m_IsOpening) return;
    if (DisableCanvasOnClose && !m_Canvas) m_Canvas = GetComponent<Canvas>();  // set after creation
    if (Canvas* c = m_Canvas.Get()) c->SetEnabled(true);
    LetTapsThrough(false);
    KeepClearOfBanner();
    if (CanvasGroup* backdrop = Backdrop.Get()) backdrop->blocksRaycasts = true;
    m_IsOpening = true;
    if (AudioSource* a = m_AudioSource.Get()) a->Play();

    if (GameObject* content = Content.Get()) {
        content->SetActive(true);
        content->GetTransform().SetLocalScale({0, 0, 0});
        m_ContentTween.Kill();
        m_ContentTween = DOScale(content->GetTransform(), 1.0f, AnimationDuration).SetEase(Ease::OutBack).OnComplete([this] {
            m_IsOpen = true;
            m_IsOpening = false;
        });
    } else {
        m_IsOpen = true;
        m_IsOpening = false;
    }
    if (CanvasGroup* backdrop = Backdrop.Get()) {
        backdrop->GetGameObject().SetActive(true);
        backdrop->alpha = 0;
        // A fade from the last closing may still be running, and its completion would hide the
        // backdrop and disable the canvas of the popup just opened.
        m_BackdropTween.Kill();
        m_BackdropTween = FadeGroup(*backdrop, 1, BackdropFadeDuration);
    }
}

void Popup::Close() {
    if (!m_IsOpen || m_IsClosing) return;
    m_IsClosing = true;
    LetTapsThrough(true);

    if (GameObject* content = Content.Get()) {
        m_ContentTween.Kill();
        Ref<GameObject> ref(content);
        m_ContentTween = DOScale(content->GetTransform(), 0.0f, AnimationDuration).SetEase(Ease::InBack).OnComplete([this, ref] {
            if (GameObject* c = ref.Get()) c->SetActive(false);
            m_IsOpen = false;
            m_IsClosing = false;
            // Makes the panel's surfaces tappable again for the next opening, now that it is
            // hidden.
            LetTapsThrough(false);
            // Without a backdrop the panel's own end turns the canvas off.
            if (Canvas* c = m_Canvas.Get(); c && !Backdrop) c->SetEnabled(false);
        });
    } else {
        m_IsOpen = false;
        m_IsClosing = false;
        LetTapsThrough(false);
    }
    if (CanvasGroup* backdrop = Backdrop.Get()) {
        m_BackdropTween.Kill();
        Ref<CanvasGroup> ref(backdrop);
        // InBack first pulls the value above 1; the clamp in FadeGroup holds the backdrop at full
        // strength until it starts to fall.
        m_BackdropTween = FadeGroup(*backdrop, 0, BackdropFadeDuration).SetEase(Ease::InBack).OnComplete([this, ref] {
            if (CanvasGroup* b = ref.Get()) b->GetGameObject().SetActive(false);
            if (Canvas* c = m_Canvas.Get()) c->SetEnabled(false);
        });
    } else if (Canvas* c = m_Canvas.Get(); c && !Content) {
        // With neither panel nor backdrop no tween will finish later, so the canvas goes off here.
        c->SetEnabled(false);
    }
}

}  // namespace Kestrune
