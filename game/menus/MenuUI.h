#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace Kestrune {
class Popup;
}

namespace Kestrune::UI {

// The start screen's drop-down menu: settings and leave. A tap beside the open menu closes it.
class MenuUI : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> MenuIconNormal;
    Engine::Ref<Engine::GameObject> MenuIconPressed;
    Engine::Ref<Engine::GameObject> MenuContent;
    Engine::Ref<Engine::Button> MenuOverlay;
    Engine::Ref<Popup> SettingsPopup;
    Engine::Ref<Popup> ConfirmPopup;

    void ToggleMenu();
    void OnClickSettings();
    void OnClickLeave();
    // The back key on the start screen: asks before leaving, as the menu's Leave does.
    void AskToLeave();
    // The leave dialog's Leave: the game closes; in the browser, where a page cannot close, it
    // goes back to the splash.
    void Leave();
    bool IsOpen() const;

protected:
    void Start() override;
};

}  // namespace Kestrune::UI
