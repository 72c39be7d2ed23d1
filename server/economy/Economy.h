#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "rules/MatchSettings.h"
#include "server/PlayerStore.h"
#include "server/SqlConnection.h"
#include "server/economy/AdTokenLedger.h"
#include "server/economy/EconomySettings.h"
#include "server/economy/MatchLedger.h"
#include "server/economy/MatchOutcome.h"

namespace Kestrune::Server {

// The only ways money and results reach a player's account: a match's fee taken at its start,
// its reward and statistics paid once per match id from the rank its move log proves on the
// rules core, a match played without the server settled later (unverified, capped per day), and
// rewarded advertisements redeemed through the ad network's completion token. Every call runs in
// the caller's write transaction; a refusal is an EconomyRefusal thrown before anything changed.
//
// Online play uses the same ledger: OpenSeat takes one seat's fee when its match starts, under an
// id of its own per seat (the match id and the seat); PaySeat pays the rank the server's own
// match proved, once.
class Economy {
public:
    struct Started {
        std::string MatchId;
        uint64_t DieSeed = 0;
        uint64_t BotSeed = 0;
        // SHA-256 of "<match id>:<die seed>": what the server holds the match to.
        std::string SeedCommitment;
        int64_t Fee = 0;
        bool FeePaidByAd = false;
        int64_t Balance = 0;
        int64_t ExpiresMs = 0;
        nlohmann::json ToJson() const;
    };

    Economy(const PlayerStore& players, const EconomySettings& settings)
        : m_Players(players), m_Settings(settings), m_Tokens(settings) {}

    // A match against bots: takes the fee (from the coins, or from an "entry" ad token) and fixes
    // the match's seeds. `settings` must be a match against bots with a person in seat One.
    Started Start(SqlConnection& db, const std::string& playerId, const Rules::MatchSettings& settings,
                  const std::optional<std::string>& entryAdToken, int64_t nowMs) const;
    // Settles a started match from its move log: the log must be of that match's settings and
    // seeds, play by the rules to the end, and name unused "roll" tokens for its chosen faces.
    // A settled match answers its first answer again with "AlreadySettled": true.
    nlohmann::json Settle(SqlConnection& db, const std::string& playerId, const std::string& matchId,
                          const std::string& logText, int64_t nowMs) const;
    // A match the server did not start (played offline, or pass-and-play): replayed for
    // legality, at most one payout per log (and per die seed), OfflineSettlementsPerDay in any
    // 24 hours, marked unverified. Against bots it pays the reward less the fee the device
    // took (none with an "entry" ad token); pass-and-play counts statistics only.
    nlohmann::json SettleOffline(SqlConnection& db, const std::string& playerId, const std::string& logText,
                                 const std::optional<std::string>& entryAdToken, int64_t nowMs) const;
    // A rewarded advertisement of the coin or gem button: its "coins" or "gems" token, once.
    nlohmann::json RedeemAd(SqlConnection& db, const std::string& playerId, const std::string& token,
                            int64_t nowMs) const;

    void OpenSeat(SqlConnection& db, const std::string& playerId, const std::string& seatMatchId, int64_t fee,
                  int64_t nowMs) const;
    nlohmann::json PaySeat(SqlConnection& db, const std::string& playerId, const std::string& seatMatchId,
                           const MatchOutcome& outcome, int64_t nowMs) const;

    const EconomySettings& Settings() const { return m_Settings; }

private:
    int64_t TakeFee(SqlConnection& db, const std::string& playerId, int64_t fee) const;
    int64_t Coins(SqlConnection& db, const std::string& playerId) const;
    nlohmann::json Pay(SqlConnection& db, const MatchLedger::Row& row, const MatchOutcome& outcome, int64_t coinChange,
                       const std::string& logHash, bool verified, int64_t nowMs) const;
    void RedeemFaces(SqlConnection& db, const std::string& playerId, const std::vector<std::string>& tokens,
                     int64_t nowMs) const;

    const PlayerStore& m_Players;
    const EconomySettings& m_Settings;
    AdTokenLedger m_Tokens;
};

}  // namespace Kestrune::Server
