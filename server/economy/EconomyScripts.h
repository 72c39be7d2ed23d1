#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "server/SqlConnection.h"
#include "server/economy/Economy.h"

namespace Kestrune::Server {

// The cloud functions of the economy, run through ExecuteCloudScript beside "loadInitialData":
//   startMatch         {"Settings":{"mode","color","count","bots"}, "EntryAdToken"?}
//   settleMatch        {"MatchId", "Log"}            (Log: the move log's text)
//   settleOfflineMatch {"Log", "EntryAdToken"?}
//   redeemAdReward     {"Token"}
// Each runs in one write transaction; bad parameters and refusals are EconomyRefusal.
class EconomyScripts {
public:
    explicit EconomyScripts(const Economy& economy) : m_Economy(economy) {}

    static bool Has(const std::string& function);
    // Checks the parameters before any transaction: throws EconomyRefusal("InvalidParams").
    static void Check(const std::string& function, const nlohmann::json& parameter);
    nlohmann::json Run(SqlConnection& db, const std::string& playerId, const std::string& function,
                       const nlohmann::json& parameter, int64_t nowMs) const;

private:
    const Economy& m_Economy;
};

}  // namespace Kestrune::Server
