#include "game/match/GameController.h"

#include "game/services/LudoAnalytics.h"

namespace Kestrune {

void GameController::Start() {
    // The banner advertisement shows here once the ad layer is in (AdsManager::ShowBanner).
}

void GameController::OnDisable() {
    // ... and hides here (AdsManager::HideBanner).
}

void GameController::LogSettingsClick() {
    LudoAnalytics::LogEvent(LudoAnalytics::EventClickSettings, {{"location", "game_menu"}});
}

void GameController::LogLeaveGameClick() {
    LudoAnalytics::LogEvent(LudoAnalytics::EventClickLeaveGame, {{"location", "game_menu"}});
}

}  // namespace Kestrune
