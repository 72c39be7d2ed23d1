/*
 * Opens and closes the start screen's menu and carries out its entries. Whether it is open is read
 * from the content object's active state, not from a flag, and ToggleMenu sets the overlay and
 * both icons to match.
 */
#include "game/menus/MenuUI.h"

#include "game/navigation/SceneLoader.h"
#include "game/widgets/Popup.h"
#include "platform/AppExit.h"
#include "game/widgets/SceneObjects.h"

namespace Kestrune::UI {

using namespace Engine;

bool MenuUI::IsOpen() const {
    GameObject* content = MenuContent.Get();
    return content && content->ActiveSelf();
}

void MenuUI::Start() {
    SceneObjects::SetActive(MenuContent, false);
    if (Button* overlay = MenuOverlay.Get()) {
        // The listener goes through a Ref and does nothing when that resolves to null.
        Ref<MenuUI> self(this);
        overlay->onClick.AddListener([self] {
            if (MenuUI* m = self.Get()) m->ToggleMenu();
        });
        overlay->GetGameObject().SetActive(false);
    }
    SceneObjects::SetActive(MenuIconNormal, true);
    SceneObjects::SetActive(MenuIconPressed, false);
}

void MenuUI::ToggleMenu() {
    const bool open = !IsOpen();
    SceneObjects::SetActive(MenuContent, open);
    if (Button* overlay = MenuOverlay.Get()) overlay->GetGameObject().SetActive(open);
    SceneObjects::SetActive(MenuIconPressed, open);
    SceneObjects::SetActive(MenuIconNormal, !open);
}

void MenuUI::OnClickSettings() {
    ToggleMenu();
    if (Popup* p = SettingsPopup.Get()) p->Open();
}

void MenuUI::OnClickLeave() {
    ToggleMenu();
    if (Popup* p = ConfirmPopup.Get()) p->Open();
}

void MenuUI::AskToLeave() {
    // The menu may be closed at this point, and an unconditional toggle would then open it behind
    // the dialog.
    if (IsOpen()) ToggleMenu();
    if (Popup* p = ConfirmPopup.Get()) p->Open();
}

void MenuUI::Leave() {
    if (Platform::AppExit::CanQuit()) {
        Platform::AppExit::Quit();
        return;
    }
    if (Popup* p = ConfirmPopup.Get()) p->Close();
    SceneLoader::Load(SceneLoader::Scene::Splash);
}

}  // namespace Kestrune::UI
