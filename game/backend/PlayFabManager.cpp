/*
 * Runs the cloud load that fills the session's cached view and the save record, and sends the
 * wallet, statistics, display name and push token the other way. Load asks one cloud function,
 * replaces the cache from its answer, then writes balances, bomb stock and statistics into
 * SaveData before it saves and raises OnDataLoaded. Bomb stock is worked out from the cache, so
 * the cache has to be filled first. The sending methods take their values from the save record or
 * their arguments and do not themselves change it. A failed load or account deletion gives the
 * caller none or false.
 */
#include "game/backend/PlayFabManager.h"

#include <algorithm>

#include "engine/async/Routine.h"
#include "game/backend/PendingMatches.h"
#include "game/backend/PlayFabApiService.h"
#include "game/backend/ClientApiTransport.h"
#include "game/common/Constants.h"
#include "game/persistence/BombStock.h"
#include "game/persistence/SaveData.h"
#include "game/services/Exception.h"
#include "game/services/Logger.h"
#include "game/session/SessionEvent.h"
#include "text/DisplayName.h"
#include "text/Utf8.h"

namespace Kestrune::PlayFab {

using DataPersistence::BombStock;
using DataPersistence::SaveData;
using nlohmann::json;

namespace {

struct Cache {
    bool IsDataLoading = false;
    bool IsDataLoaded = false;
    std::optional<GetUserInventoryResult> InventoryResult;
    std::optional<std::vector<StatisticValue>> PlayerStatistics;
    std::vector<CatalogItem> Catalog;
    std::optional<std::map<std::string, UserDataRecord>> UserData;
};

// Load keeps this reference across its awaits, so the cache object has to stay in place for as
// long as a load runs.
Cache& State() {
    return Session::Current().Get<Cache>();
}

// The statistics the cloud load copies into PlayerData; "XP" is sent but never read back.
}  // namespace

// Names match exactly, case included, and the pointer leads into the record passed in. Each name
// in CountedStatistics needs a branch here, because Load writes zero through the result without
// testing it for null.
int* PlayFabManager::StatisticField(DataPersistence::PlayerData& player, const std::string& name) {
    if (name == "TotalEarnings") return &player.TotalEarnings;
    if (name == "TotalGames") return &player.TotalGames;
    if (name == "GameWins") return &player.GameWins;
    if (name == "Player2Wins") return &player.Player2Wins;
    if (name == "Player3Wins") return &player.Player3Wins;
    if (name == "Player4Wins") return &player.Player4Wins;
    if (name == "PawnCaptures") return &player.PawnCaptures;
    if (name == "WinStreak") return &player.WinStreak;
    return nullptr;
}

namespace {

// A currency the account has no entry for counts as 0, so the caller overwrites its local balance
// with 0 instead of keeping the old one.
int Balance(const std::map<std::string, int>& balances, const char* code) {
    auto it = balances.find(code);
    return it == balances.end() ? 0 : it->second;
}

template <typename T>
Engine::Task<T> AwaitRoutine(Engine::Routine<T> routine) {
    co_return co_await routine;
}

Exception LoadFailure(const std::string& why) {
    return Exception("Cloud data load failed: " + why, "Kestrune.PlayFab", "PlayFabManager.LoadData");
}

}  // namespace

Engine::Event<>& PlayFabManager::OnDataLoaded() { return SessionEvent<PlayFabManager>::Of(); }

bool PlayFabManager::IsDataLoading() { return State().IsDataLoading; }
bool PlayFabManager::IsDataLoaded() { return State().IsDataLoaded; }
// These accessors hand out references into the live cache: a load replaces what they show, and
// AddToInventory may reallocate the item list, so iterators into it must not be kept across
// either.
const std::optional<GetUserInventoryResult>& PlayFabManager::InventoryResult() { return State().InventoryResult; }
const std::optional<std::vector<StatisticValue>>& PlayFabManager::PlayerStatistics() {
    return State().PlayerStatistics;
}
const std::vector<CatalogItem>& PlayFabManager::Catalog() { return State().Catalog; }
const std::optional<std::map<std::string, UserDataRecord>>& PlayFabManager::UserData() { return State().UserData; }

// An entry is replaced whole, not summed: if instance "a" is listed with 3 uses and the grant says
// 5, the list then says 5, not 8. An item with an empty instance id matches nothing and is
// appended. Only the cached list changes; the bomb stock in the save record is not recomputed
// here.
void PlayFabManager::AddToInventory(const std::vector<ItemInstance>& items) {
    auto& inventory = State().InventoryResult;
    if (!inventory) inventory.emplace();
    if (!inventory->Inventory) inventory->Inventory.emplace();
    auto& list = *inventory->Inventory;
    for (const ItemInstance& item : items) {
        auto same = std::find_if(list.begin(), list.end(), [&](const ItemInstance& owned) {
            return !item.ItemInstanceId.empty() && owned.ItemInstanceId == item.ItemInstanceId;
        });
        if (same != list.end())
            *same = item;
        else
            list.push_back(item);
    }
}

Engine::Task<std::optional<PlayFabInitialDataModel>> PlayFabManager::LoadData() {
    return AwaitRoutine(Engine::Spawn(Load()));
}

Engine::Task<std::optional<PlayFabInitialDataModel>> PlayFabManager::Load() {
    Cache& cache = State();
    // Lowered before the sign-in test, so after a load that ends early the flag does not vouch for
    // an older one. The cached values themselves stay until a new answer replaces them.
    cache.IsDataLoaded = false;
    if (!PlayFabApiService::IsClientLoggedIn()) co_return std::nullopt;
    try {
        std::optional<ExecuteCloudScriptResult> answer = co_await PlayFabApiService::ExecuteCloudScript("loadInitialData");
        if (!answer || !answer->FunctionResult) co_return std::nullopt;
        // The model is parsed from text, and the same text goes to the log. A function result of
        // JSON null dumps as "null", which yields no model and ends the load without an exception.
        const std::string text = answer->FunctionResult->dump();
        std::optional<PlayFabInitialDataModel> model = PlayFabInitialDataModel::FromJsonText(text);
        if (!model) co_return std::nullopt;

        Logger::Log("Initial data loaded: " + text);
        // Raised only once an answer has been parsed, so the returns above need not lower it.
        // Exceptions from here on, LoadFailure included, land in the catch below and pass the line
        // that lowers it.
        cache.IsDataLoading = true;

        if (!model->Inventory) throw LoadFailure("the answer has no inventory");
        std::optional<GetUserInventoryResult> inventory;
        if (model->Inventory->Inventory && !model->Inventory->Inventory->empty()) {
            inventory = model->Inventory;
        } else {
            // An account that owns nothing yet is asked once more; that answer carries the balances too.
            inventory = co_await PlayFabApiService::GetPlayerInventoryAsync();
        }

        // The cache is replaced before the two checks below. A load that fails one of them
        // therefore leaves the new values in the cache, IsDataLoaded false and the save record
        // untouched.
        cache.InventoryResult = inventory;
        cache.PlayerStatistics = model->Statistics;
        cache.Catalog = model->Catalog ? *model->Catalog : std::vector<CatalogItem>{};
        cache.UserData = model->Data;

        if (!cache.InventoryResult) throw LoadFailure("no inventory could be read");
        if (!cache.InventoryResult->VirtualCurrency) throw LoadFailure("the inventory has no balances");
        auto& state = SaveData::State();
        state.Currency.Coins = Balance(*cache.InventoryResult->VirtualCurrency, Constants::VirtualCurrencyCoinsKey);
        state.Currency.Gems = Balance(*cache.InventoryResult->VirtualCurrency, Constants::VirtualCurrencyGemsKey);

        UpdateBombInventory();

        // With matches still to settle, the counts become the server's own (0 where it has none)
        // with those matches on top, as the server will count them.
        if (!PendingMatches::Empty())
            for (const char* name : CountedStatistics) *StatisticField(state.Player, name) = 0;
        // With a pending match that adds 1 win, a local GameWins of 7 and a server value of 6, the
        // count goes 7, 0, 6 and then 7. Had the server no entry it would end at 1, where skipping
        // the zeroing would give 8. Names without a field, such as "XP", are passed over.
        if (cache.PlayerStatistics) {
            for (const StatisticValue& statistic : *cache.PlayerStatistics)
                if (int* field = StatisticField(state.Player, statistic.StatisticName)) *field = statistic.Value;
        }
        // What the device did that the server has still to settle shows on top.
        PendingMatches::AddTo(state);

        // Saving and both flags come before the event, so a listener that reads the record or asks
        // IsDataLoaded finds a finished load.
        SaveData::SaveLocal();
        cache.IsDataLoaded = true;
        cache.IsDataLoading = false;
        OnDataLoaded().Raise();
        co_return model;
    } catch (const std::exception& e) {
        Logger::LogException(e);  // keeps what a Kestrune::Exception carries
    }
    cache.IsDataLoading = false;
    co_return std::nullopt;
}

// The first item of the bomb class decides both stock and price; later ones are not added to it.
// With 3 remaining uses and a unit price of 50 the stock becomes 3 at 50, and an item without a
// use count gives 0. With no such item the stock is 0 at the default cost.
void PlayFabManager::UpdateBombInventory() {
    const auto& inventory = State().InventoryResult;
    if (!inventory || !inventory->Inventory) {
        BombStock::Set(SaveData::State().Inventory, 0, Constants::BombCost);
        return;
    }
    for (const ItemInstance& item : *inventory->Inventory) {
        if (item.ItemClass == Constants::ItemClassBomb) {
            BombStock::Set(SaveData::State().Inventory, item.RemainingUses.value_or(0), item.UnitPrice);
            return;
        }
    }
    BombStock::Set(SaveData::State().Inventory, 0, Constants::BombCost);
}

Engine::Task<bool> PlayFabManager::DeleteAccountAsync() { return AwaitRoutine(Engine::Spawn(DeleteAccount())); }

Engine::Task<bool> PlayFabManager::DeleteAccount() {
    try {
        std::optional<ExecuteCloudScriptResult> answer = co_await PlayFabApiService::ExecuteCloudScript("deleteAccount");
        // A function that ran but returned JSON null counts as not deleted, the same as no answer
        // at all.
        co_return answer && answer->FunctionResult && !answer->FunctionResult->is_null();
    } catch (const std::exception& e) {
        Logger::LogException(e);
    }
    co_return false;
}

Engine::Task<void> PlayFabManager::UpdateName() {
    std::string name = SaveData::State().Player.Name;
    if (name.empty()) name = Constants::DefaultPlayerName();
    // A name the backend would refuse (too long, or from a record older than the name rules)
    // stays local rather than failing the sync each time.
    if (Unicode::Utf8::Count(name) <= MaxDisplayNameLength && !Unicode::DisplayName::Problem(name)) {
        // The service's task is returned directly, not awaited here, so the request goes out
        // during this call even if the caller drops the task. A name of exactly 30 still passes.
        return PlayFabApiService::UpdateDisplayName(name);
    }
    // Gives callers a task that has nothing to wait for, so they can await either outcome alike.
    // The lambda captures nothing, so its coroutine does not depend on the temporary closure.
    return []() -> Engine::Task<void> { co_return; }();
}

// Sends running totals, not changes since the last update. The names have to stay spelled as in
// StatisticField, or a count sent here would not be read back by the next load.
Engine::Task<std::optional<UpdatePlayerStatisticsResult>> PlayFabManager::UpdateStats() {
    const auto& p = SaveData::State().Player;
    return PlayFabApiService::UpdatePlayerStatisticsAsync({{"TotalEarnings", p.TotalEarnings},
                                                           {"TotalGames", p.TotalGames},
                                                           {"GameWins", p.GameWins},
                                                           {"Player2Wins", p.Player2Wins},
                                                           {"Player3Wins", p.Player3Wins},
                                                           {"Player4Wins", p.Player4Wins},
                                                           {"PawnCaptures", p.PawnCaptures},
                                                           {"WinStreak", p.WinStreak},
                                                           {"XP", p.XP}});
}

void PlayFabManager::AddCoins(int amount) {
    if (amount > 0) PlayFabApiService::AddPlayerVirtualCurrency(Constants::VirtualCurrencyCoinsKey, amount);
}

void PlayFabManager::AddGems(int amount) {
    if (amount > 0) PlayFabApiService::AddPlayerVirtualCurrency(Constants::VirtualCurrencyGemsKey, amount);
}

// The balance tested is the save record's at the moment of the call, and nothing here lowers it. A
// caller that deducts first is tested against the remainder: 150 coins with 100 already taken
// leaves 50, and a use of 100 is then not sent.
void PlayFabManager::UseCoins(int amount) {
    if (amount <= 0) return;
    Use(Constants::VirtualCurrencyCoinsKey, SaveData::State().Currency.Coins, amount, "coins");
}

void PlayFabManager::UseGems(int amount) {
    if (amount <= 0) return;
    Use(Constants::VirtualCurrencyGemsKey, SaveData::State().Currency.Gems, amount, "gems");
}

// An exact match is enough: 100 of 100 is sent, while 101 of 100 is only logged and the caller is
// not told.
void PlayFabManager::Use(const char* currencyKey, int current, int amount, const char* what) {
    if (current >= amount) {
        PlayFabApiService::SubtractPlayerVirtualCurrency(currencyKey, current, amount);
        return;
    }
    Logger::Log(std::string("Player does not have enough ") + what + " to use " + std::to_string(amount));
}

// The outcome reaches the log only. The catch covers what is thrown while the request is built and
// handed over; a refused registration comes through the second callback.
void PlayFabManager::RegisterForPush(const std::string& playFabId, const std::string& pushToken) {
    if (playFabId.empty() || pushToken.empty()) return;
    try {
        // The account id is only a precondition: the ticket already names the player.
        ClientApiTransport::Post(
            "AndroidDevicePushNotificationRegistration",
            json{{"DeviceToken", pushToken},
                 {"SendPushNotificationConfirmation", true},
                 {"ConfirmationMessage", "Push notifications registered successfully"}},
            true, [](const json&) { Logger::Log("PlayFab Push notification registration success"); },
            [](const PlayFabError&) { Logger::Log("PlayFab Push notification registration failed"); });
    } catch (const std::exception& e) {
        Logger::LogException(e);
    }
}

}  // namespace Kestrune::PlayFab
