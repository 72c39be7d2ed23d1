#pragma once
#include <cstdint>
#include <string>

#include "server/SqlConnection.h"
#include "server/economy/EconomySettings.h"

namespace Kestrune::Server {

// Redeems ad completion tokens, each once across all players: the token must carry the ad
// network's signature, pay for `purpose`, be younger than the settings allow, and not have been
// redeemed before. Refusals are thrown as EconomyRefusal inside the caller's transaction.
class AdTokenLedger {
public:
    explicit AdTokenLedger(const EconomySettings& settings) : m_Settings(settings) {}

    void Redeem(SqlConnection& db, const std::string& playerId, const std::string& token, const std::string& purpose,
                int64_t nowMs) const;
    // The purpose a valid token names, without redeeming it ("AdTokenInvalid" otherwise).
    std::string PurposeOf(const std::string& token, int64_t nowMs) const;

private:
    const EconomySettings& m_Settings;
};

}  // namespace Kestrune::Server
