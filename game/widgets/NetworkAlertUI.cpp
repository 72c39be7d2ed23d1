/*
 * Picks between a panel's content and its alert by asking whether the internet is reachable. The
 * question is put when the component is enabled and when the application regains focus, not each
 * frame, so the panel keeps its last state in between. TryAgain asks afresh, then either loads the
 * splash scene or shows the error object.
 */
#include "game/widgets/NetworkAlertUI.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/ui/CanvasGroup.h"
#include "game/navigation/SceneLoader.h"
#include "game/services/Logger.h"
#include "game/services/Utils.h"

namespace Kestrune::UI {

using namespace Engine;

void NetworkAlertUI::OnEnable() {
    ListenWhileEnabled(Kestrune::Engine::Application::OnFocus.Subscribe([this](bool focus) { OnApplicationFocus(focus); }));
    Refresh();
}

void NetworkAlertUI::OnApplicationFocus(bool hasFocus) {
    if (hasFocus && IsActiveAndEnabled()) Refresh();
}

void NetworkAlertUI::Refresh() {
    bool online = Utils::IsInternetReachable();
    if (GameObject* c = ContentObject.Get()) c->SetActive(online);
    if (GameObject* a = AlertObject.Get()) a->SetActive(!online);
    // Clears an error left by an earlier failed try, so the alert starts without it.
    if (!online)
        if (GameObject* e = NetworkError.Get()) e->SetActive(false);
}

void NetworkAlertUI::SetBusy(bool busy) {
    if (Button* b = ButtonRef.Get()) {
        b->interactable = !busy;
        if (auto* group = b->GetComponent<CanvasGroup>()) group->alpha = busy ? 0.5f : 1.0f;
    }
    if (Text* t = ButtonText.Get()) t->text = busy ? BusyCaption : TryAgainCaption;
}

void NetworkAlertUI::TryAgain() {
    try {
        if (Utils::IsInternetReachable()) {
            SetBusy(true);
            // Outside a frame the load takes this screen, and this component with it, down at once.
            Engine::Ref<NetworkAlertUI> self(this);
            SceneLoader::Load(SceneLoader::Scene::Splash);
            if (NetworkAlertUI* alive = self.Get()) alive->SetBusy(false);
            return;
        } else if (GameObject* e = NetworkError.Get()) {
            e->SetActive(true);
        }
    } catch (const std::exception& ex) {
        Logger::LogException(ex);
        if (GameObject* e = NetworkError.Get()) e->SetActive(true);
    }
    // Reached after a failed test or an exception, to make the button usable again. The loading
    // path returns earlier because this component may be gone by then.
    SetBusy(false);
}

}  // namespace Kestrune::UI
