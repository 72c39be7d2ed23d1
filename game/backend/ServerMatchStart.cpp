/*
 * Sends the match settings, and an entry ad token if there is one, to a cloud function and turns
 * its reply into the match id and dice seed. Any step that fails gives none, which the caller
 * takes as an offline match.
 */
#include "game/backend/ServerMatchStart.h"

#include <nlohmann/json.hpp>

#include "game/backend/PlayFabApiService.h"
#include "game/services/Logger.h"
#include "game/services/Utils.h"

namespace Kestrune::PlayFab {

Engine::Task<std::optional<ServerMatchStart::Started>> ServerMatchStart::Request(const Rules::MatchSettings& settings,
                                                                                 const std::string& entryAdToken) {
    if (!Utils::IsInternetReachable() || !PlayFabApiService::IsClientLoggedIn()) co_return std::nullopt;
    // The reference parameters are read before the await, as the caller's objects need not outlive
    // it.
    nlohmann::json parameter = {{"Settings",
                                 {{"mode", static_cast<int>(settings.Mode)},
                                  {"color", static_cast<int>(settings.Color)},
                                  {"count", settings.Count},
                                  {"bots", static_cast<int>(settings.Bots)}}}};
    if (!entryAdToken.empty()) parameter["EntryAdToken"] = entryAdToken;
    const auto answer = co_await PlayFabApiService::ExecuteCloudScript("startMatch", parameter);
    if (!answer) co_return std::nullopt;
    if (!answer->FunctionResult) {
        Logger::Log("The server did not start the match (" +
                    (answer->Error ? answer->Error->Error + ": " + answer->Error->Message : std::string("no answer")) +
                    "); it is played offline");
        co_return std::nullopt;
    }
    try {
        const nlohmann::json& r = *answer->FunctionResult;
        // A missing id or seed throws and ends in the catch below, while a missing commitment
        // becomes empty text. The seed travels as text because a JSON number held as a double
        // loses precision above 2^53.
        co_return Started{r.at("MatchId").get<std::string>(), std::stoull(r.at("DieSeed").get<std::string>()),
                          r.value("SeedCommitment", std::string())};
    } catch (const std::exception& e) {
        Logger::LogWarning(std::string("The server's match start could not be read (") + e.what() +
                           "); the match is played offline");
        co_return std::nullopt;
    }
}

}  // namespace Kestrune::PlayFab
