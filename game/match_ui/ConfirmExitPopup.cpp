#include "game/match_ui/ConfirmExitPopup.h"

#include "engine/core/Engine.h"
#include "game/services/LudoAnalytics.h"

namespace Kestrune {

void ConfirmExitPopup::Open() { GetGameObject().SetActive(true); }

void ConfirmExitPopup::Close() { GetGameObject().SetActive(false); }

void ConfirmExitPopup::OnClickYes() {
    LudoAnalytics::LogEvent(LudoAnalytics::EventClickLeaveGameConfirm);
    // An interstitial advertisement is asked for here once the ad layer is in.
    auto& engine = Engine::Engine::Current();
    if (engine.HasScene(StartSceneName)) engine.LoadScene(StartSceneName);
}

void ConfirmExitPopup::OnClickNo() {
    LudoAnalytics::LogEvent(LudoAnalytics::EventClickLeaveGameCancel);
    Close();
}

}  // namespace Kestrune
