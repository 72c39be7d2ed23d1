#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "game/backend/CatalogItem.h"
#include "game/backend/GetUserInventoryResult.h"
#include "game/backend/PlayFabInitialDataModel.h"
#include "game/backend/StatisticValue.h"
#include "game/persistence/PlayerData.h"
#include "game/backend/UpdatePlayerStatisticsResult.h"
#include "game/backend/UserDataRecord.h"

namespace Kestrune::PlayFab {

// Brings the player's cloud data into the game after a sign-in (one cloud function answers with
// inventory, statistics, catalogue and user data), keeps them as the cached view of the cloud,
// copies balances, statistics and bomb stock into the save record, and pushes the wallet, the
// statistics and the name back. Main thread only.
class PlayFabManager {
public:
    static Engine::Event<>& OnDataLoaded();
    static bool IsDataLoading();
    static bool IsDataLoaded();

    // The cached view, replaced at each load.
    static const std::optional<GetUserInventoryResult>& InventoryResult();
    static const std::optional<std::vector<StatisticValue>>& PlayerStatistics();
    static const std::vector<CatalogItem>& Catalog();
    static const std::optional<std::map<std::string, UserDataRecord>>& UserData();
    // Purchases add what they were granted to the cached inventory between loads; a granted
    // instance already listed (a topped-up consumable) replaces its entry.
    static void AddToInventory(const std::vector<ItemInstance>& items);

    // Loads and applies the cloud data; none when signed out, offline, or on any failure. The
    // load runs on its own, so a screen that goes away meanwhile does not cut it short.
    static Engine::Task<std::optional<PlayFabInitialDataModel>> LoadData();
    // Runs "deleteAccount": true when the backend answered with a function result.
    static Engine::Task<bool> DeleteAccountAsync();
    // Sends the local name (or the default name) as the display name; names longer than 30
    // characters are not sent.
    static Engine::Task<void> UpdateName();
    static Engine::Task<std::optional<UpdatePlayerStatisticsResult>> UpdateStats();
    static void AddCoins(int amount);
    static void AddGems(int amount);
    static void UseCoins(int amount);
    static void UseGems(int amount);
    static void RegisterForPush(const std::string& playFabId, const std::string& pushToken);

    static constexpr size_t MaxDisplayNameLength = 30;
    // The profile counter a statistic of the cloud sets; null for one it does not ("XP" among them).
    static int* StatisticField(DataPersistence::PlayerData& player, const std::string& name);
    // The statistics the cloud's values replace, in the order they are sent.
    static constexpr const char* CountedStatistics[] = {"TotalEarnings", "TotalGames",  "GameWins",
                                                        "Player2Wins",   "Player3Wins", "Player4Wins",
                                                        "PawnCaptures",  "WinStreak"};

private:
    static Engine::Task<std::optional<PlayFabInitialDataModel>> Load();
    static Engine::Task<bool> DeleteAccount();
    static void UpdateBombInventory();
    static void Use(const char* currencyKey, int current, int amount, const char* what);
};

}  // namespace Kestrune::PlayFab
