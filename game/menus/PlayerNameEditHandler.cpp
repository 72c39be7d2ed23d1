#include "game/menus/PlayerNameEditHandler.h"

#include <string>

#include "game/services/LudoAnalytics.h"
#include "game/wallet/PlayerName.h"
#include "game/wallet/ProfileManager.h"
#include "game/widgets/SceneObjects.h"

namespace Kestrune::UI {

using namespace Engine;

namespace {
std::string Trim(const std::string& s) {
    const char* space = " \t\r\n\v\f";
    size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) return {};
    size_t last = s.find_last_not_of(space);
    return s.substr(first, last - first + 1);
}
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
    }
    SceneObjects::SetActive(EditIcon, true);
    SceneObjects::SetActive(SaveIcon, false);
    ShowError("");
    if (Text* name = DisplayName.Get()) name->text = StoredName();
}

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
    const std::string name = Trim(input->GetText());
    if (name.empty()) return;
    if (InputField::CountCharacters(name) > MaxLength) {
        ShowError("Names have at most 30 letters.");
        return;
    }
    if (PlayerName::Problem(name)) {
        ShowError("That name holds characters that cannot be used.");
        return;
    }
    LudoAnalytics::LogEvent(LudoAnalytics::EventClickProfileNameSave, {{"name", name}});
    SceneObjects::SetActive(SaveIcon, false);
    SceneObjects::SetActive(EditIcon, true);
    ProfileManager::SetName(name);
    ShowError("");
    input->DeactivateInputField();
    input->GetGameObject().SetActive(false);
    if (Text* shown = DisplayName.Get()) {
        shown->GetGameObject().SetActive(true);
        shown->text = StoredName();
    }
}

void PlayerNameEditHandler::ShowError(const std::string& text) {
    if (Text* e = ErrorText.Get()) {
        e->text = text;
        e->GetGameObject().SetActive(!text.empty());
    }
}

}  // namespace Kestrune::UI
