/*
 * Converts a settlement to the JSON kept in the store and back. Empty texts and a missing winner
 * are left out when writing, while kind and the four amounts must be present when reading; a
 * missing or mistyped field gives none instead of an exception.
 */
#include "game/backend/PendingSettlement.h"

namespace Kestrune::PlayFab {

using nlohmann::json;

json PendingSettlement::ToJson() const {
    json j = {{"kind", static_cast<int>(What)}, {"coins", Coins}, {"gems", Gems},
              {"captures", Captures}, {"earned", Earned}};
    if (!MatchId.empty()) j["match"] = MatchId;
    if (!Log.empty()) j["log"] = Log;
    if (!Token.empty()) j["token"] = Token;
    if (Winner) j["winner"] = *Winner;
    return j;
}

std::optional<PendingSettlement> PendingSettlement::FromJson(const json& j) {
    try {
        PendingSettlement p;
        const int kind = j.at("kind").get<int>();
        // Kinds are stored as numbers, so the enum's order is part of the saved format and
        // AdReward must stay last as the upper bound.
        if (kind < 0 || kind > static_cast<int>(Kind::AdReward)) return std::nullopt;
        p.What = static_cast<Kind>(kind);
        p.MatchId = j.value("match", std::string());
        p.Log = j.value("log", std::string());
        p.Token = j.value("token", std::string());
        p.Coins = j.at("coins").get<int>();
        p.Gems = j.at("gems").get<int>();
        p.Captures = j.at("captures").get<int>();
        p.Earned = j.at("earned").get<int>();
        if (j.contains("winner")) p.Winner = j.at("winner").get<int>();
        if (p.Winner && (*p.Winner < 0 || *p.Winner > 3)) return std::nullopt;
        return p;
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

}  // namespace Kestrune::PlayFab
