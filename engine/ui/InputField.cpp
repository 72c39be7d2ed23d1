/*
 * Keeps a line of UTF-8 text, filters what goes into it and mirrors it in a text component with a
 * blinking caret. A click focuses the field; losing the selection, being disabled, submitting or
 * Escape ends the focus. While focused, Update merges the platform entry's whole value, typed text
 * and keys into m_Text, then raises the callbacks. New text passes through Accept, and Refresh
 * must follow a change for it to show.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace Kestrune::Engine {

size_t InputField::CountCharacters(const std::string& s) {
    size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are not counted, so a two-byte letter adds
    // one.
    for (unsigned char c : s)
        if ((c & 0xc0) != 0x80) ++n;
    return n;
}

void InputField::Awake() {
    Selectable::Awake();
    // The caret is made only here, so textComponent must be set before; the later code copes with
    // a missing caret.
    if (Text* t = textComponent.Get()) {
        GameObject* caret = GameObject::CreateUI("Caret", &t->GetGameObject());
        auto* img = caret->AddComponent<Image>();
        img->raycastTarget = false;
        img->color = caretColor;
        caret->SetActive(false);
        m_Caret = img;
    }
    Refresh();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (m_Focused) DeactivateInputField();
}

// The limit counts on top of m_Text, so a caller that replaces the text must clear it first. With
// a limit of 5 and "abc" held, "defg" yields "de".
std::string InputField::Accept(const std::string& typed) const {
    std::string out;
    size_t have = CountCharacters(m_Text);
    for (size_t i = 0; i < typed.size();) {
        unsigned char c = static_cast<unsigned char>(typed[i]);
        // The lead byte tells the length: 0xc3 starts two bytes, 0xe2 three. A byte that fits no
        // pattern is taken alone.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
        std::string ch = typed.substr(i, n);
        i += n;
        if (c < 0x20 || c == 0x7f) continue;  // control characters never enter the text
        // A minus passes only as the very first character: "-5" stays, "1-5" becomes "15".
        if (contentType == ContentType::IntegerNumber && !(c >= '0' && c <= '9') &&
            !(c == '-' && m_Text.empty() && out.empty()))
            continue;
        if (characterLimit > 0 && have >= static_cast<size_t>(characterLimit)) break;
        out += ch;
        ++have;
    }
    return out;
}

void InputField::SetTextWithoutNotify(std::string text) {
    m_Text.clear();
    m_Text = Accept(text);
    Refresh();
}

void InputField::SetText(std::string text) {
    std::string before = m_Text;
    SetTextWithoutNotify(std::move(text));
    if (m_Text != before) onValueChanged.Invoke(m_Text);
}

void InputField::ActivateInputField() {
    if (m_Focused || !IsInteractable()) return;
    m_Focused = true;
    m_FocusTime = Time::UnscaledTimeSinceStart();
    EventSystem::Get().SetSelected(this);
    Input::Get().StartTextInput(EntryOf());
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!m_Focused) return;
    // Cleared before SetSelected, so that a call back through OnDeselect returns at the guard
    // above and onEndEdit is raised once.
    m_Focused = false;
    Input::Get().StopTextInput();
    // If another element already holds the selection, it keeps it.
    if (EventSystem::Get().Selected() == this) EventSystem::Get().SetSelected(nullptr);
    Refresh();
    onEndEdit.Invoke(m_Text);
}

TextEntry InputField::EntryOf() const {
    TextEntry entry;
    entry.text = m_Text;
    entry.characterLimit = characterLimit;
    entry.password = contentType == ContentType::Password;
    entry.numeric = contentType == ContentType::IntegerNumber;
    if (const RectTransform* rt = GetGameObject().GetRectTransform()) {
        const Rect r = rt->WorldRect();
        const Viewport& view = Input::Get().GetViewport();
        // The canvas rectangle starts at its lower edge, so its top is r.y + r.height.
        const Vec2 topLeft = view.CanvasToScreen({r.x, r.y + r.height});
        const Vec2 bottomRight = view.CanvasToScreen({r.x + r.width, r.y});
        entry.screen = {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    }
    return entry;
}

void InputField::TakeEntryValue(const TextEntryChange& change) {
    if (!change.value) return;
    m_Text.clear();
    m_Text = Accept(*change.value);
    // What the limit or the filter cut goes from the platform's entry as well.
    if (m_Text != *change.value) Input::Get().SetTextEntryValue(m_Text);
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::Update() {
    Selectable::Update();
    if (!m_Focused) return;
    Input& in = Input::Get();
    std::string before = m_Text;
    const TextEntryChange& entry = in.TextEntryThisFrame();
    bool submit = entry.confirmed;
    TakeEntryValue(entry);
    if (!in.TextThisFrame().empty()) m_Text += Accept(in.TextThisFrame());
    for (Key k : in.KeysThisFrame()) {
        if (k == Key::Backspace && !m_Text.empty()) {
            // Steps back over continuation bytes to the lead byte, so a three-byte character goes
            // as a whole.
            size_t i = m_Text.size() - 1;
            while (i > 0 && (static_cast<unsigned char>(m_Text[i]) & 0xc0) == 0x80) --i;
            m_Text.erase(i);
        } else if (k == Key::Return) {
            submit = true;
        } else if (k == Key::Escape) {
            // m_Text keeps what was typed: onEndEdit receives it first, and dropping it is left to
            // the onCancel listeners.
            DeactivateInputField();
            onCancel.Invoke();
            return;
        }
    }
    if (m_Text != before) {
        Refresh();
        onValueChanged.Invoke(m_Text);
    }
    // The platform's entry took Escape: the field's own Escape, without the back key. It lost
    // the focus: as a tap elsewhere, the edit ends and the text stays.
    if ((entry.cancelled || entry.left) && !submit) {
        DeactivateInputField();
        if (entry.cancelled) onCancel.Invoke();
        return;
    }
    if (submit) {
        // onSubmit comes before onEndEdit, while the field still has the focus.
        onSubmit.Invoke(m_Text);
        DeactivateInputField();
        return;
    }
    if (Image* caret = m_Caret.Get()) {
        double t = Time::UnscaledTimeSinceStart() - m_FocusTime;
        // At 1.7 blinks per second a cycle lasts about 0.59 s, and the caret is lit for its first
        // half.
        bool on = std::fmod(t * caretBlinkRate, 1.0) < 0.5;
        caret->GetGameObject().SetActive(on);
    }
}

void InputField::Refresh() {
    Text* t = textComponent.Get();
    if (t) {
        if (contentType == ContentType::Password) {
            std::string dots;
            for (size_t i = 0, n = CountCharacters(m_Text); i < n; ++i) dots += "\xE2\x80\xA2";
            t->text = dots;
        } else {
            t->text = m_Text;
        }
        // While typing, the end with the caret stays in view.
        t->overflow = m_Focused ? TextFit::Cut::Start : TextFit::Cut::End;
    }
    if (Text* ph = placeholder.Get()) ph->GetGameObject().SetActive(m_Text.empty() && !m_Focused);
    if (Image* caret = m_Caret.Get(); caret && t) {
        caret->color = caretColor;
        caret->GetGameObject().SetActive(m_Focused);
        // Read after the text and overflow are set, since the end on screen depends on both.
        Vec2 end = t->EndPosition();
        if (auto* rt = caret->GetGameObject().GetRectTransform())
            rt->Place({end.x + caretWidth, end.y}, {caretWidth, t->DrawnFontSize() * 1.1f});
    }
}

}  // namespace Kestrune::Engine
