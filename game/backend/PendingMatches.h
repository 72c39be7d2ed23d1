#pragma once
#include <cstddef>
#include <vector>

#include "engine/async/Task.h"
#include "game/backend/PendingSettlement.h"
#include "game/persistence/GameState.h"

namespace Kestrune::PlayFab {

// What the server has still to settle for this device, oldest first, under an entry of its own
// in the preference store (written with the save record inside a SaveBatch, so a kill keeps the
// reward and its claim together or neither). Until the server has them, the wallet and profile
// show them ahead of the cloud's values: each cloud load adds them again (AddTo), so a reward
// neither vanishes at the next load nor shows twice once settled. Main thread only.
class PendingMatches {
public:
    static constexpr size_t MaxEntries = 40;
    static void Add(const PendingSettlement& entry);
    // A watched rewarded advertisement's reward, shown now, paid when the server redeems its
    // token; nothing is kept without a token (the server could never pay it). Settling starts.
    static void AddAdReward(const std::string& token, int coins, int gems);
    static std::vector<PendingSettlement> All();
    static bool Empty() { return All().empty(); }
    // The cloud's values in `state` become what they will be once all of these are settled.
    static void AddTo(DataPersistence::GameState& state);
    // Sends them in order, while signed in and online; each the server settles, or refuses for
    // good (a log it cannot prove, a token used already), is done with. One it keeps for later
    // (its daily cap) or that cannot be sent stops the round. Refusals are logged, not reported
    // as errors. Gives how many it was done with.
    static Engine::Task<int> SettleAll();
    // The player took the cloud's record: the device's unsettled matches are given up.
    static void Clear();

private:
    static void Save(const std::vector<PendingSettlement>& entries);
    // True when `entry` is done with (paid or refused for good).
    static Engine::Task<std::optional<bool>> Settle(const PendingSettlement& entry);
};

}  // namespace Kestrune::PlayFab
