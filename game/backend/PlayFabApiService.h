#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "game/backend/ConsumeItemResult.h"
#include "game/backend/ExecuteCloudScriptResult.h"
#include "game/backend/GetUserInventoryResult.h"
#include "game/backend/LinkFacebookAccountResult.h"
#include "game/backend/LinkGooglePlayGamesServicesAccountResult.h"
#include "game/backend/LoginResult.h"
#include "game/backend/PurchaseItemResult.h"
#include "game/backend/UpdatePlayerStatisticsResult.h"
#include "game/backend/UpdateUserDataResult.h"

namespace Kestrune::PlayFab {

// Statistics in the order they are sent.
using StatisticsMap = std::vector<std::pair<std::string, int>>;
using UserDataMap = std::map<std::string, std::string>;

// The one place the game sends Client API requests. Every operation checks its guards when it is
// called and sends at once; the returned task only waits for the answer, so it may be awaited
// later or dropped. Tasks complete with the result or with none, never with an error: refusals
// and service errors end in none (service errors reported with Logger::LogError). Changes of
// server-side data that cannot be sent or are refused raise OnSyncFailed. Main thread only.
class PlayFabApiService {
public:
    static Engine::Event<>& OnSyncFailed();

    // ---- sign-in and linking
    static Engine::Task<std::optional<LoginResult>> LoginWithFacebookAsync(const std::string& accessToken);
    static Engine::Task<std::optional<LoginResult>> LoginWithAppleAsync(const std::string& token);
    static Engine::Task<std::optional<LoginResult>> LoginWithDeviceIDAsync();
    static Engine::Task<std::optional<LoginResult>> LoginWithGooglePlayGamesAsync(const std::string& token);
    static Engine::Task<std::optional<LinkFacebookAccountResult>> LinkWithFacebookAsync(const std::string& accessToken);
    static Engine::Task<bool> LinkWithAppleAsync(const std::string& accessToken);
    static Engine::Task<std::optional<LinkGooglePlayGamesServicesAccountResult>> LinkWithGooglePlayGamesAsync(
        const std::string& token);
    static bool IsClientLoggedIn();
    // The guest adapter's sign-out: afterwards the client is not signed in.
    static void ForgetAllCredentials();

    // ---- reading
    static Engine::Task<std::optional<GetUserInventoryResult>> GetPlayerInventoryAsync();

    // ---- changing server-side data
    static void AddPlayerVirtualCurrency(const std::string& currencyKey, int amount);
    static void SubtractPlayerVirtualCurrency(const std::string& currencyKey, int current, int amount);
    static Engine::Task<std::optional<UpdatePlayerStatisticsResult>> UpdatePlayerStatisticsAsync(
        const StatisticsMap& stats);
    static Engine::Task<std::optional<UpdateUserDataResult>> UpdateUserDataAsync(const UserDataMap& data);
    static Engine::Task<void> UpdateDisplayName(const std::string& displayName);
    static Engine::Task<std::optional<PurchaseItemResult>> PurchaseItem(const std::string& itemId, int price,
                                                                      const std::string& currencyKey);
    // itemId is an item instance id, not a catalogue id.
    static Engine::Task<std::optional<ConsumeItemResult>> ConsumeItem(const std::string& itemId, int consumeCount);
    static Engine::Task<std::optional<ExecuteCloudScriptResult>> ExecuteCloudScript(
        const std::string& functionName, const std::optional<nlohmann::json>& functionParameter = std::nullopt);
};

}  // namespace Kestrune::PlayFab
