/*
 * Stores the unsettled claims as one JSON array and replays them against the server. Each
 * operation reads the whole list back from the store, so no copy in memory can go stale. AddTo
 * lays the claims over freshly loaded cloud values, while SettleAll sends the front entry through
 * Settle and removes it once the server is done with it.
 */
#include "game/backend/PendingMatches.h"

#include <nlohmann/json.hpp>

#include "engine/async/Routine.h"
#include "engine/core/StringHash.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/backend/PlayFabApiService.h"
#include "game/persistence/SaveBatch.h"
#include "game/persistence/StoreFlush.h"
#include "game/services/Logger.h"
#include "game/services/Utils.h"

namespace Kestrune::PlayFab {
namespace {

using nlohmann::json;
using Kind = PendingSettlement::Kind;

Engine::PreferenceStore& Store() { return Engine::PreferenceStore::Current(); }
std::string Key() { return Engine::StringHash::HashedKey("$DB_PendingSettlements"); }

// Seat 3 falls to the default. Entries come through FromJson, which lets only seats 0 to 3 pass.
int* WinnerCounter(DataPersistence::PlayerData& player, int seat) {
    switch (seat) {
        case 0: return &player.GameWins;
        case 1: return &player.Player2Wins;
        case 2: return &player.Player3Wins;
        default: return &player.Player4Wins;
    }
}

// The cloud function that settles `entry`, and its parameter.
std::pair<const char*, json> Call(const PendingSettlement& entry) {
    switch (entry.What) {
        case Kind::ServerMatch: return {"settleMatch", {{"MatchId", entry.MatchId}, {"Log", entry.Log}}};
        case Kind::OfflineMatch: {
            json p = {{"Log", entry.Log}};
            if (!entry.Token.empty()) p["EntryAdToken"] = entry.Token;
            return {"settleOfflineMatch", p};
        }
        case Kind::AdReward: break;
    }
    return {"redeemAdReward", {{"Token", entry.Token}}};
}

}  // namespace

// Parsing runs without exceptions: damaged text gives a value that is no array, hence an empty
// list. Entries FromJson refuses are skipped here and vanish from the store at the next Save.
std::vector<PendingSettlement> PendingMatches::All() {
    std::vector<PendingSettlement> out;
    if (!Store().HasKey(Key())) return out;
    const json list = json::parse(Store().GetString(Key()), nullptr, false);
    if (!list.is_array()) return out;
    for (const json& j : list)
        if (auto entry = PendingSettlement::FromJson(j)) out.push_back(*entry);
    return out;
}

void PendingMatches::Save(const std::vector<PendingSettlement>& entries) {
    if (entries.empty()) {
        Store().DeleteKey(Key());
    } else {
        json list = json::array();
        for (const auto& e : entries) list.push_back(e.ToJson());
        Store().SetString(Key(), list.dump());
    }
    if (!DataPersistence::SaveBatch::Hold()) DataPersistence::StoreFlush::OrReport("the matches waiting to be settled");
}

// Trims before appending: with 40 stored, one is erased from the front, 39 stay and the new one
// makes 40 again.
void PendingMatches::Add(const PendingSettlement& entry) {
    auto entries = All();
    // Far more than the server settles in a day: the oldest goes, so the entry stays small.
    if (entries.size() >= MaxEntries) entries.erase(entries.begin(), entries.end() - (MaxEntries - 1));
    entries.push_back(entry);
    Save(entries);
}

void PendingMatches::AddAdReward(const std::string& token, int coins, int gems) {
    if (token.empty()) {
        Logger::LogWarning("The advertisement brought no completion token: its reward shows until the next cloud load");
        return;
    }
    PendingSettlement entry;
    entry.What = Kind::AdReward;
    entry.Token = token;
    entry.Coins = coins;
    entry.Gems = gems;
    // AddTo counts Earned before it looks at Winner, so advertisement coins enter TotalEarnings
    // without counting as a game.
    entry.Earned = coins;
    Add(entry);
    (void)Engine::Spawn(SettleAll());
}

void PendingMatches::Clear() {
    if (Store().HasKey(Key())) Save({});
}

void PendingMatches::AddTo(DataPersistence::GameState& state) {
    for (const PendingSettlement& e : All()) {
        // Clamped after each entry, so order matters: 999990 coins with entries of +20 and -30 end
        // at 999969, not 999980.
        state.Currency.Coins = std::clamp(state.Currency.Coins + e.Coins, 0, 999999);
        state.Currency.Gems = std::clamp(state.Currency.Gems + e.Gems, 0, 999999);
        state.Player.TotalEarnings += e.Earned;
        if (!e.Winner) continue;
        ++state.Player.TotalGames;
        ++*WinnerCounter(state.Player, *e.Winner);
        state.Player.WinStreak = *e.Winner == 0 ? state.Player.WinStreak + 1 : 0;
        state.Player.PawnCaptures += e.Captures;
    }
}

// Gives none when no answer came, false when the claim must wait and true when it is finished. The
// entry is held by reference across the wait, so the caller must keep it alive until the task
// ends.
Engine::Task<std::optional<bool>> PendingMatches::Settle(const PendingSettlement& entry) {
    const auto [function, parameter] = Call(entry);
    const auto answer = co_await PlayFabApiService::ExecuteCloudScript(function, parameter);
    if (!answer) co_return std::nullopt;
    if (answer->FunctionResult) co_return true;
    const std::string refusal = answer->Error ? answer->Error->Error : std::string("no answer");
    // A refusal is the server's word, not a fault: logged as such.
    Logger::Log("The server did not settle a " + std::string(function) + ": " + refusal +
                (answer->Error ? " (" + answer->Error->Message + ")" : std::string()));
    if (refusal == "DailyLimit") co_return false;
    if (refusal == "MatchExpired" && entry.What == Kind::ServerMatch) {
        // Too late for the match the server started: its log still counts as an offline one.
        PendingSettlement offline = entry;
        // Recurses once at most, since the copy is no longer a ServerMatch. The stored entry keeps
        // its kind, so if the offline try meets the daily limit, the next round begins with
        // settleMatch again.
        offline.What = Kind::OfflineMatch;
        co_return co_await Settle(offline);
    }
    co_return true;
}

Engine::Task<int> PendingMatches::SettleAll() {
    int paid = 0;
    while (Utils::IsInternetReachable() && PlayFabApiService::IsClientLoggedIn()) {
        const auto entries = All();
        if (entries.empty()) break;
        const std::optional<bool> done = co_await Settle(entries.front());
        if (!done || !*done) break;
        // Another round may have settled it meanwhile: only the one sent goes.
        auto now = All();
        // The list may have been added to, trimmed or cleared during the wait, so the front is
        // compared by its full JSON before it is erased.
        if (!now.empty() && now.front().ToJson() == entries.front().ToJson()) {
            now.erase(now.begin());
            Save(now);
        }
        ++paid;
    }
    co_return paid;
}

}  // namespace Kestrune::PlayFab
