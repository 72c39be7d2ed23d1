#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Kestrune::UI {

// A panel that shows its content with network and a "no connection" message without, with a
// try-again button that starts the game over from the splash screen once the network is back.
class NetworkAlertUI : public Engine::Component {
public:
    static constexpr const char* TryAgainCaption = "Try Again";
    static constexpr const char* BusyCaption = "Loading...";

    Engine::Ref<Engine::GameObject> ContentObject;  // shown with network
    Engine::Ref<Engine::GameObject> AlertObject;    // shown without
    Engine::Ref<Engine::Text> ButtonText;
    Engine::Ref<Engine::Button> ButtonRef;  // the try-again button; carries a canvas group
    Engine::Ref<Engine::GameObject> NetworkError;

    // Bound to the try-again button.
    void TryAgain();
    // The application came back to the foreground (or lost it).
    void OnApplicationFocus(bool hasFocus);

protected:
    void OnEnable() override;

private:
    void Refresh();
    void SetBusy(bool busy);
};

}  // namespace Kestrune::UI
