#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Kestrune::PlayFab {

// One thing the device did that only the server can pay: a finished match (started by the
// server or played without it) with its move log, or a watched rewarded advertisement with its
// completion token; and what it shows in the wallet and the profile until the server has it.
struct PendingSettlement {
    enum class Kind { ServerMatch, OfflineMatch, AdReward };
    Kind What = Kind::OfflineMatch;
    std::string MatchId;  // server matches
    std::string Log;      // the move log's text
    std::string Token;    // the entry ad's (offline matches) or the rewarded ad's
    // Shown ahead of the server: coins (the reward, less an offline match's fee) and gems.
    int Coins = 0;
    int Gems = 0;
    // The match as the profile counted it: the winner's seat (0-3), seat One's captures, the
    // coins it earned; none for an advertisement.
    std::optional<int> Winner;
    int Captures = 0;
    int Earned = 0;

    nlohmann::json ToJson() const;
    // None for an entry this game cannot read (dropped, never paid).
    static std::optional<PendingSettlement> FromJson(const nlohmann::json& j);
};

}  // namespace Kestrune::PlayFab
