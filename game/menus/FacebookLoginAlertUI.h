#pragma once
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/auth/AuthenticationManager.h"

namespace Kestrune::UI {

// Guards a panel that only players signed in with Facebook see; everyone else but a Google Play
// Games player (whose progress Play Games keeps) gets a prompt to connect Facebook on the spot.
class FacebookLoginAlertUI : public Auth::AuthenticationManager {
public:
    Engine::Ref<Engine::GameObject> Products;
    Engine::Ref<Engine::GameObject> LoginAlert;
    Engine::Ref<Engine::Text> FBLoginButtonText;
    Engine::Ref<Engine::Button> FacebookButton;  // carries a canvas group
    Engine::Ref<Engine::GameObject> NetworkError;
    Engine::Ref<Engine::GameObject> LoginError;

    void LoginWithFacebook();

protected:
    void OnEnable() override;

private:
    Engine::Task<void> Connect();
    void SetBusy(bool busy);
};

}  // namespace Kestrune::UI
