#include "game/menus/FacebookLoginAlertUI.h"

#include "engine/async/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/SceneLoader.h"
#include "game/services/Utils.h"

namespace Kestrune::UI {

using namespace Engine;

namespace {
void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

void FacebookLoginAlertUI::OnEnable() {
    const bool facebook = IsLoggedInWithFacebook();
    SetActive(Products, facebook);
    SetActive(LoginAlert, !facebook);
    if (!facebook) {
        SetActive(NetworkError, false);
        SetActive(LoginError, false);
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
        SetActive(NetworkError, true);
        SetBusy(false);
        return;
    }
    StartRoutine(this, Connect());
}

Task<void> FacebookLoginAlertUI::Connect() {
    SetActive(NetworkError, false);
    SetActive(LoginError, false);
    SetBusy(true);
    try {
        co_await AuthLinkWithFacebook();
        SceneLoader::Load(SceneLoader::Scene::Splash);
    } catch (const std::exception&) {
        SetActive(LoginError, true);
    }
    SetBusy(false);
}

}  // namespace Kestrune::UI
