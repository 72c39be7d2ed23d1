/*
 * Shows a panel or a login prompt depending on how the player is signed in, and runs the Facebook
 * link from that prompt. LoginWithFacebook checks the network first and then starts Connect, which
 * clears old errors, locks the button and awaits the link. Success loads the Splash scene; an
 * exception shows the login error.
 */
#include "game/menus/FacebookLoginAlertUI.h"

#include "engine/async/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/navigation/SceneLoader.h"
#include "game/services/Utils.h"
#include "game/widgets/SceneObjects.h"

namespace Kestrune::UI {

using namespace Engine;

void FacebookLoginAlertUI::OnEnable() {
    const bool facebook = IsLoggedInWithFacebook();
    // Play Games keeps the progress of its player already: no prompt to keep it safe.
    const bool kept = !facebook && IsLoggedInWithGooglePlayGames();
    SceneObjects::SetActive(Products, facebook);
    // A Play Games player sees neither the products nor the prompt.
    SceneObjects::SetActive(LoginAlert, !facebook && !kept);
    if (!facebook) {
        SceneObjects::SetActive(NetworkError, false);
        SceneObjects::SetActive(LoginError, false);
    }
}

void FacebookLoginAlertUI::SetBusy(bool busy) {
    if (Button* b = FacebookButton.Get()) {
        b->interactable = !busy;
        if (auto* group = b->GetGameObject().GetComponent<CanvasGroup>()) group->alpha = busy ? 0.5f : 1.0f;
    }
    if (Text* t = FBLoginButtonText.Get()) t->text = busy ? "Loading..." : "Login with";
}

void FacebookLoginAlertUI::LoginWithFacebook() {
    if (!Utils::IsInternetReachable()) {
        SceneObjects::SetActive(NetworkError, true);
        SetBusy(false);
        return;
    }
    StartRoutine(this, Connect());
}

Task<void> FacebookLoginAlertUI::Connect() {
    SceneObjects::SetActive(NetworkError, false);
    SceneObjects::SetActive(LoginError, false);
    SetBusy(true);
    try {
        co_await AuthLinkWithFacebook();
        SceneLoader::Load(SceneLoader::Scene::Splash);
    } catch (const std::exception&) {
        SceneObjects::SetActive(LoginError, true);
    }
    // Reached after a failure too, since the catch does not rethrow; the button can then be
    // pressed again.
    SetBusy(false);
}

}  // namespace Kestrune::UI
