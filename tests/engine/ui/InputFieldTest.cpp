/*
 * Drives a real input field with injected taps, keys, typed text and whole-value text entries,
 * then checks the text it holds, the text it shows and the events it raises. SetUp builds the
 * field and an image well below it, and hooks listeners that append each reported string to one of
 * three lists. The helpers inject input and then step one frame, so a test can check the result as
 * soon as they return. A tap at {0, 200} focuses the field, and one at {0, -600} lands away from
 * it.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/InputField.h"

namespace Kestrune::Engine::Testing {
namespace {

class InputFieldTest : public UiFixture {
protected:
    void SetUp() override {
        GameObject* canvas = UiBuilder::MakeCanvas("C");
        E().BeginConstruction();
        field = UiBuilder::MakeInputField(canvas, "Name", "Your name", {0, 200}, {800, 100}, 0);
        E().EndConstruction();
        UiBuilder::MakeImage(canvas, "Elsewhere", nullptr, {0, -600}, {400, 200});
        field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
        field->onSubmit.AddListener([this](const std::string& s) { submitted.push_back(s); });
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
        runner.Step();
    }
    // The field reports the end of an edit when it goes away: free it while the lists live.
    void TearDown() override { E().DestroyAllNow(); }
    // One call is one injection in one frame, so the whole string arrives together and raises at
    // most one change event, however many characters it has.
    void Type(const std::string& s) {
        Input::Get().InjectText(s);
        runner.Step();
    }
    void Press(Key k) {
        Input::Get().InjectKey(k);
        runner.Step();
    }
    // Reads the label rather than the field's value; the two differ for a password, where four
    // typed characters show as four dots.
    std::string Shown() const { return field->textComponent->text; }

    InputField* field = nullptr;
    // Members of this class are destroyed before the runner in the base class, so a field that
    // lived until the runner went would report its last edit into dead vectors.
    std::vector<std::string> changes, submitted, ended;
};

// Text sent without focus is dropped, not held back: "ignored" does not turn up once the tap has
// given the field focus.
TEST_F(InputFieldTest, TypingNeedsFocusAndGoesThroughTextInput) {
    Type("ignored");
    EXPECT_EQ(field->GetText(), "");
    EXPECT_TRUE(field->placeholder->GetGameObject().ActiveSelf());
    Tap({0, 200});
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(Input::Get().TextInputActive());
    EXPECT_FALSE(field->placeholder->GetGameObject().ActiveSelf());
    Type("Kes");
    Type("trune");
    EXPECT_EQ(field->GetText(), "Kestrune");
    EXPECT_EQ(Shown(), "Kestrune");
    // Each event carries the whole text so far, not the part just added, and the dropped text
    // raised none.
    EXPECT_EQ(changes, (std::vector<std::string>{"Kes", "Kestrune"}));
}

// The typed text is four characters but seven bytes in UTF-8 (ë takes two, € three), so removing
// single bytes would leave a broken character behind.
TEST_F(InputFieldTest, BackspaceRemovesWholeCharacters) {
    Tap({0, 200});
    Type("Zoë€");
    ASSERT_EQ(InputField::CountCharacters(field->GetText()), 4u);
    Press(Key::Backspace);
    EXPECT_EQ(field->GetText(), "Zoë");
    Press(Key::Backspace);
    EXPECT_EQ(field->GetText(), "Zo");
    Press(Key::Backspace);
    Press(Key::Backspace);
    Press(Key::Backspace);  // on an empty field: nothing, no change event
    EXPECT_EQ(field->GetText(), "");
    EXPECT_EQ(changes.size(), 5u);  // the typing and four removals
}

TEST_F(InputFieldTest, CharacterLimitCountsCodePoints) {
    field->characterLimit = 5;
    Tap({0, 200});
    Type("ab");
    Type("çdéfg");  // only three more fit
    EXPECT_EQ(field->GetText(), "abçdé");
    Press(Key::Backspace);
    // The removal freed one place, so x enters and yz is dropped.
    Type("xyz");
    EXPECT_EQ(field->GetText(), "abçdx");
    // The limit also binds text set from code: seven digits are cut to the first five.
    field->SetText("1234567");
    EXPECT_EQ(field->GetText(), "12345");
}

TEST_F(InputFieldTest, ControlCharactersNeverEnter) {
    Tap({0, 200});
    // Only the control characters go; the letters around them stay. \x7f has to remain last,
    // because a hex escape takes in any hex digits that follow it.
    Type("a\tb\nc\x7f");
    EXPECT_EQ(field->GetText(), "abc");
}

// Return reports the text twice, as a submit and as the end of the edit, and then gives up focus,
// so later typing no longer reaches the field.
TEST_F(InputFieldTest, ReturnSubmitsAndLeavesTheField) {
    Tap({0, 200});
    Type("Ludo");
    Press(Key::Return);
    EXPECT_EQ(submitted, (std::vector<std::string>{"Ludo"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"Ludo"}));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(Input::Get().TextInputActive());
    Type("more");
    EXPECT_EQ(field->GetText(), "Ludo");
}

TEST_F(InputFieldTest, TappingElsewhereEndsTheEditWithoutSubmit) {
    Tap({0, 200});
    Type("abc");
    Tap({0, -600});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"abc"}));
    EXPECT_TRUE(submitted.empty());
}

TEST_F(InputFieldTest, ANonInteractableFieldIgnoresTaps) {
    // The flag changes after the field has been built and has run a frame, so it must be honoured
    // when the tap arrives.
    field->interactable = false;
    Tap({0, 200});
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(InputFieldTest, PasswordShowsDotsAndNumbersTakeDigits) {
    field->contentType = InputField::ContentType::Password;
    Tap({0, 200});
    Type("pa55");
    EXPECT_EQ(field->GetText(), "pa55");
    EXPECT_EQ(Shown(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    field->SetText("");
    field->contentType = InputField::ContentType::IntegerNumber;
    // The field still has focus from the tap above. Filtering goes character by character: a and
    // the point are dropped and the digits after them still enter, giving -123 rather than
    // stopping at -1.
    Type("-1a2.3");
    EXPECT_EQ(field->GetText(), "-123");
}

// A browser page's input element sends the field's whole value at each change (typing, IME,
// emoji, pasting), then a confirm (Return) or a cancel (Escape, focus lost).
TEST_F(InputFieldTest, APlatformEntryReplacesTheWholeTextWithinTheFieldsRules) {
    struct Case {
        const char* name;
        int limit;
        InputField::ContentType type;
        std::vector<std::string> values;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"typing, then a correction", 0, InputField::ContentType::Standard, {"Zo", "Zoe", "Zoë"}, "Zoë"},
        {"emoji and other scripts", 0, InputField::ContentType::Standard, {"Ана 🎲 أحمد"}, "Ана 🎲 أحمد"},
        {"cut to the limit in code points", 4, InputField::ContentType::Standard, {"🎲🎲🎲🎲🎲"}, "🎲🎲🎲🎲"},
        {"control characters dropped", 0, InputField::ContentType::Standard, {"a\tb\nc"}, "abc"},
        {"digits only", 0, InputField::ContentType::IntegerNumber, {"-1a2"}, "-12"},
        {"emptied", 0, InputField::ContentType::Standard, {"abc", ""}, ""},
    };
    for (const Case& c : cases) {
        field->characterLimit = c.limit;
        field->contentType = c.type;
        // Clears the previous case's text under the new rules; the list is emptied after it, so it
        // holds only events of this case.
        field->SetTextWithoutNotify("");
        changes.clear();
        Tap({0, 200});
        ASSERT_TRUE(field->IsFocused()) << c.name;
        // Each value replaces the one before: "Zo", "Zoe", "Zoë" must end as "Zoë", with nothing
        // appended.
        for (const std::string& value : c.values) {
            TextEntryChange change;
            change.value = value;
            Input::Get().InjectTextEntry(change);
            runner.Step();
        }
        EXPECT_EQ(field->GetText(), c.text) << c.name;
        // An empty list is read as an empty string because back() on an empty vector is undefined.
        EXPECT_EQ(changes.empty() ? std::string() : changes.back(), c.text) << c.name;
        EXPECT_TRUE(field->IsFocused()) << c.name;
        // Ends the edit so that the next case's tap starts a new one.
        field->DeactivateInputField();
    }
}

TEST_F(InputFieldTest, APlatformEntryEndsAsReturnEscapeOrATapElsewhere) {
    enum class End { Confirm, Cancel, Leave };
    struct Case {
        const char* name;
        End end;
        bool submits, cancels;
    };
    const std::vector<Case> cases = {
        {"Return", End::Confirm, true, false},
        {"Escape", End::Cancel, false, true},
        {"the focus left", End::Leave, false, false},
    };
    for (const Case& c : cases) {
        submitted.clear();
        ended.clear();
        int cancels = 0;
        // The listener writes to a local of this iteration, so it must be removed before the
        // iteration ends.
        auto listener = field->onCancel.AddListener([&] { ++cancels; });
        Tap({0, 200});
        TextEntryChange typed;
        // The case's name doubles as the typed text, so each pass expects a different string and
        // cannot succeed on what the last one left.
        typed.value = c.name;
        Input::Get().InjectTextEntry(typed);
        // Exactly one flag is set, and no value is given: the text sent just before must survive,
        // even when the edit is cancelled.
        TextEntryChange end;
        (c.end == End::Confirm ? end.confirmed : c.end == End::Cancel ? end.cancelled : end.left) = true;
        // The last value and the end may come in one frame: the value is kept either way.
        Input::Get().InjectTextEntry(end);
        runner.Step();
        field->onCancel.RemoveListener(listener);
        EXPECT_FALSE(field->IsFocused()) << c.name;
        EXPECT_FALSE(Input::Get().TextInputActive()) << c.name;
        EXPECT_EQ(ended, (std::vector<std::string>{c.name})) << c.name;
        EXPECT_EQ(submitted, c.submits ? std::vector<std::string>{c.name} : std::vector<std::string>{}) << c.name;
        EXPECT_EQ(cancels, c.cancels ? 1 : 0) << c.name;
        // The page's Escape is the field's own: it is not the back key the screens listen to.
        EXPECT_FALSE(Input::Get().KeyPressed(Key::Escape)) << c.name;
        EXPECT_EQ(field->GetText(), c.name) << c.name;
    }
}

}  // namespace
}  // namespace Kestrune::Engine::Testing
