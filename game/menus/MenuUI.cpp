#include "game/menus/MenuUI.h"

#include "game/menus/widgets/Popup.h"

namespace Kestrune::UI {

using namespace Engine;

namespace {
void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

bool MenuUI::IsOpen() const {
    GameObject* content = MenuContent.Get();
    return content && content->ActiveSelf();
}

void MenuUI::Start() {
    SetActive(MenuContent, false);
    if (Button* overlay = MenuOverlay.Get()) {
        Ref<MenuUI> self(this);
        overlay->onClick.AddListener([self] {
            if (MenuUI* m = self.Get()) m->ToggleMenu();
        });
        overlay->GetGameObject().SetActive(false);
    }
    SetActive(MenuIconNormal, true);
    SetActive(MenuIconPressed, false);
}

void MenuUI::ToggleMenu() {
    const bool open = !IsOpen();
    SetActive(MenuContent, open);
    if (Button* overlay = MenuOverlay.Get()) overlay->GetGameObject().SetActive(open);
    SetActive(MenuIconPressed, open);
    SetActive(MenuIconNormal, !open);
}

void MenuUI::OnClickSettings() {
    ToggleMenu();
    if (Popup* p = SettingsPopup.Get()) p->Open();
}

void MenuUI::OnClickLeave() {
    ToggleMenu();
    if (Popup* p = ConfirmPopup.Get()) p->Open();
}

}  // namespace Kestrune::UI
