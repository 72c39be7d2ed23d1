/*
 * Shows the banner advertisement when the controller starts, takes it down when the controller is
 * disabled, and logs two menu clicks, both with the location "game_menu".
 */
#include "game/match/GameController.h"

#include "game/services/LudoAnalytics.h"
#include "game/services/ads/AdsManager.h"

namespace Kestrune {

void GameController::Start() { Ads::AdsManager::ShowBanner(); }

void GameController::OnDisable() { Ads::AdsManager::HideBanner(); }

void GameController::LogSettingsClick() {
    LudoAnalytics::LogEvent(LudoAnalytics::EventClickSettings, {{"location", "game_menu"}});
}

void GameController::LogLeaveGameClick() {
    LudoAnalytics::LogEvent(LudoAnalytics::EventClickLeaveGame, {{"location", "game_menu"}});
}

}  // namespace Kestrune
