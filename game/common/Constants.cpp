/*
 * Supplies the values a compile-time constant cannot hold: a player name asked of the device,
 * links copied from the build settings, and an address the environment may override.
 */
#include "game/common/Constants.h"

#include <cstdlib>

#include "BuildSettings.h"
#include "platform/DeviceInfo.h"

namespace Kestrune {

std::string Constants::DefaultPlayerName() {
    std::string name = Platform::DeviceInfo::DeviceName();
    if (name.empty() || name == "<unknown>") return "Player";
    return name;
}

std::string Constants::PlayStoreUrl() { return BuildSettings::PlayStoreUrl; }
std::string Constants::AppStoreUrl() { return BuildSettings::AppStoreUrl; }
std::string Constants::PrivacyPolicyUrl() { return BuildSettings::PrivacyPolicyUrl; }
std::string Constants::FacebookUrl() { return BuildSettings::FacebookUrl; }
std::string Constants::InstagramUrl() { return BuildSettings::InstagramUrl; }
std::string Constants::YoutubeUrl() { return BuildSettings::YoutubeUrl; }

std::string Constants::SlackWebhookUrl() {
    // A variable that is set but empty counts as unset, so the build's value is returned then. The
    // environment is read again on each call.
    if (const char* env = std::getenv("KESTRUNE_ERROR_WEBHOOK_URL"); env && *env) return env;
    return BuildSettings::ErrorWebhookUrl;
}

}  // namespace Kestrune
