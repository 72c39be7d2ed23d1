/*
 * Forwards both forms of LogEvent straight to the platform's analytics sink, adding and checking
 * nothing.
 */
#include "game/services/LudoAnalytics.h"

namespace Kestrune {

void LudoAnalytics::LogEvent(std::string_view eventName) { Platform::AnalyticsSink::LogEvent(eventName); }

void LudoAnalytics::LogEvent(std::string_view eventName, const std::vector<Parameter>& parameters) {
    Platform::AnalyticsSink::LogEvent(eventName, parameters);
}

}  // namespace Kestrune
