/*
 * Lets the player change the stored name in place, swapping a label for an input field. ToggleEdit
 * opens the editor or, when it is open, tries to save; submit and cancel on the field reach the
 * same Save and Cancel. Save trims and checks the text, and only a name that ProfileManager
 * accepts closes the editor. Whether the editor is open is read from the field's object, so there
 * is no separate flag to keep in step.
 */
#include "game/menus/PlayerNameEditHandler.h"

#include <string>

#include "game/services/LudoAnalytics.h"
#include "game/wallet/PlayerName.h"
#include "game/wallet/ProfileManager.h"
#include "game/widgets/SceneObjects.h"

namespace Kestrune::UI {

using namespace Engine;

namespace {
// Cuts whitespace from both ends and keeps it inside: " Ann " gives first 1 and last 3, so three
// characters from index 1, "Ann".
std::string Trim(const std::string& s) {
    const char* space = " \t\r\n\v\f";
    size_t first = s.find_first_not_of(space);
    // Text of nothing but whitespace ends here; with first at npos, substr would throw
    // std::out_of_range.
    if (first == std::string::npos) return {};
    size_t last = s.find_last_not_of(space);
    return s.substr(first, last - first + 1);
}
// With no player data the name reads as empty.
std::string StoredName() {
    const DataPersistence::PlayerData* data = ProfileManager::TryData();
    return data ? data->Name : std::string();
}
}  // namespace

bool PlayerNameEditHandler::IsEditing() const {
    InputField* input = InputObject.Get();
    return input && input->GetGameObject().ActiveSelf();
}

void PlayerNameEditHandler::Start() {
    if (InputField* input = InputObject.Get()) {
        input->characterLimit = static_cast<int>(MaxLength);
        input->GetGameObject().SetActive(false);
        // The listeners hold a Ref and test it on each call instead of using a bare this.
        Ref<PlayerNameEditHandler> self(this);
        m_SubmitListener = input->onSubmit.AddListener([self](const std::string&) {
            if (PlayerNameEditHandler* h = self.Get(); h && h->IsEditing()) h->Save();
        });
        m_CancelListener = input->onCancel.AddListener([self] {
            if (PlayerNameEditHandler* h = self.Get(); h && h->IsEditing()) h->Cancel();
        });
    }
    SceneObjects::SetActive(EditIcon, true);
    SceneObjects::SetActive(SaveIcon, false);
    ShowError("");
    if (Text* name = DisplayName.Get()) name->text = StoredName();
}

void PlayerNameEditHandler::OnDestroy() {
    if (InputField* input = InputObject.Get()) {
        input->onSubmit.RemoveListener(m_SubmitListener);
        input->onCancel.RemoveListener(m_CancelListener);
    }
}

void PlayerNameEditHandler::Cancel() {
    if (!IsEditing()) return;
    CloseEditor();
}

// A refused Save leaves the editor open, so the next press tries to save again.
void PlayerNameEditHandler::ToggleEdit() {
    if (IsEditing())
        Save();
    else
        StartEditing();
}

void PlayerNameEditHandler::StartEditing() {
    LudoAnalytics::LogEvent(LudoAnalytics::EventClickProfileNameEdit);
    if (InputField* input = InputObject.Get()) {
        input->GetGameObject().SetActive(true);
        // Starting from the stored name drops whatever an earlier, cancelled edit left in the
        // field.
        input->SetTextWithoutNotify(StoredName());
        input->ActivateInputField();
    }
    if (Text* name = DisplayName.Get()) name->GetGameObject().SetActive(false);
    SceneObjects::SetActive(EditIcon, false);
    SceneObjects::SetActive(SaveIcon, true);
}

void PlayerNameEditHandler::Save() {
    InputField* input = InputObject.Get();
    if (!input) return;
    // Trimming comes before the checks, so spaces alone count as empty and outer spaces do not use
    // up the limit.
    const std::string name = Trim(input->GetText());
    if (name.empty()) {
        ShowError(EmptyText);
        return;
    }
    if (InputField::CountCharacters(name) > MaxLength) {
        ShowError(TooLongText);
        return;
    }
    if (auto problem = PlayerName::Problem(name)) {
        // "The name holds a line break (U+000A) at character 4, which cannot be used."
        ShowError("The name " + *problem + ", which cannot be used.");
        return;
    }
    LudoAnalytics::LogEvent(LudoAnalytics::EventClickProfileNameSave, {{"name", name}});
    if (!ProfileManager::SetName(name)) {
        ShowError("The name was not saved, try again.");
        return;
    }
    CloseEditor();
}

// The shared end of Save and Cancel: the label rereads the stored name, which is the new one after
// a save and the old one after a cancel.
void PlayerNameEditHandler::CloseEditor() {
    InputField* input = InputObject.Get();
    if (!input) return;
    SceneObjects::SetActive(SaveIcon, false);
    SceneObjects::SetActive(EditIcon, true);
    ShowError("");
    input->DeactivateInputField();
    input->GetGameObject().SetActive(false);
    if (Text* shown = DisplayName.Get()) {
        shown->GetGameObject().SetActive(true);
        shown->text = StoredName();
    }
}

// An empty text hides the error line.
void PlayerNameEditHandler::ShowError(const std::string& text) {
    if (Text* e = ErrorText.Get()) {
        e->text = text;
        e->GetGameObject().SetActive(!text.empty());
    }
}

}  // namespace Kestrune::UI
