#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/input/TextEntry.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Kestrune::Engine {

// A one-line text entry. Tap to focus (starts the platform's text entry over the field, so a
// phone shows its keyboard); typed text is appended at the end, Backspace removes the last
// character, Return submits and leaves the field; a platform entry that holds the whole value (a
// browser's input element) replaces the text instead. characterLimit counts characters (UTF-8 code points), 0 = no limit.
class InputField : public Selectable {
public:
    enum class ContentType { Standard, Password, IntegerNumber };

    Ref<Text> textComponent;
    Ref<Text> placeholder;
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    Color caretColor = Color::Rgb(0x3b6cff);
    float caretWidth = 5;
    float caretBlinkRate = 1.7f;  // blinks per second

    CallbackList<const std::string&> onValueChanged;
    CallbackList<const std::string&> onSubmit;
    CallbackList<const std::string&> onEndEdit;
    // Escape left the field: what was typed is to be dropped.
    CallbackList<> onCancel;

    const std::string& GetText() const { return m_Text; }
    // Sets the text (cut to the limit) without raising onValueChanged.
    void SetTextWithoutNotify(std::string text);
    void SetText(std::string text);
    bool IsFocused() const { return m_Focused; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(const PointerEventData&) override;
    void OnDeselect() override;

    static size_t CountCharacters(const std::string& utf8);

protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    void Refresh();
    std::string Accept(const std::string& typed) const;
    TextEntry EntryOf() const;
    void TakeEntryValue(const TextEntryChange& change);
    std::string m_Text;
    bool m_Focused = false;
    double m_FocusTime = 0;
    Ref<Image> m_Caret;
};

}  // namespace Kestrune::Engine
