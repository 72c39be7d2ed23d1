/*
 * Moves coins and gems in and out of a player's balance and keeps the ledger rows of matches. A
 * row is opened when a match starts, or at settlement if it was played offline, and both ways end
 * in Pay, which changes the balance, counts statistics and stores its answer in the row. A
 * repeated settlement returns that stored answer instead of paying again. Refusals can come after
 * earlier writes of the same call, so the caller's transaction must roll back when one is thrown.
 */
#include "server/economy/Economy.h"

#include "rules/MatchSeeds.h"
#include "rules/MoveLog.h"
#include "server/ApiError.h"
#include "server/Crypto.h"
#include "server/economy/EconomyRefusal.h"
#include "server/economy/MatchAudit.h"
#include "server/economy/MatchStatistics.h"

namespace Kestrune::Server {
namespace {

using nlohmann::json;

constexpr const char* CoinCode = "CN";
constexpr const char* GemCode = "GM";
constexpr int64_t DayMs = 24LL * 3600 * 1000;

uint64_t RandomSeed() { return std::stoull(Crypto::RandomHex(8), nullptr, 16); }

// The log of the match as started: its settings and seeds, no choice yet.
std::string StartedLog(const Rules::MatchSettings& settings, uint64_t dieSeed) {
    return Rules::MoveLog{settings, Rules::MoveLog::RulesVersion, dieSeed, Rules::MatchSeeds::BotsFrom(dieSeed), {}}
        .Write();
}

// The same log however it was spaced: its hash names it.
std::string LogHash(const Rules::MoveLog& log) { return Crypto::Sha256Hex(log.Write()); }

Rules::MoveLog ReadLog(const std::string& text) {
    try {
        return Rules::MoveLog::Read(text);
    } catch (const Rules::MoveLogError& e) {
        throw EconomyRefusal("IllegalLog", e.what());
    }
}

// Only the flag is changed, so Balance is the one from the time of settlement and not today's. The
// row must be settled, as its stored result is parsed here.
json Answer(const MatchLedger::Row& row) {
    json answer = json::parse(row.Result);
    answer["AlreadySettled"] = true;
    return answer;
}

}  // namespace

// The seeds are 64-bit and go out as decimal text, because a JSON reader that keeps numbers as
// doubles is exact only up to 2^53.
json Economy::Started::ToJson() const {
    return {{"MatchId", MatchId},
            {"DieSeed", std::to_string(DieSeed)},
            {"BotSeed", std::to_string(BotSeed)},
            {"SeedCommitment", SeedCommitment},
            {"Fee", Fee},
            {"FeePaidByAd", FeePaidByAd},
            {"Balance", Balance},
            {"ExpiresMs", ExpiresMs}};
}

int64_t Economy::Coins(SqlConnection& db, const std::string& playerId) const {
    const auto balances = m_Players.Balances(db, playerId);
    const auto found = balances.find(CoinCode);
    return found == balances.end() ? 0 : found->second;
}

// A fee of zero or less takes nothing and just reports the coins. Only a lack of funds becomes a
// refusal; other API errors pass through unchanged.
int64_t Economy::TakeFee(SqlConnection& db, const std::string& playerId, int64_t fee) const {
    if (fee <= 0) return Coins(db, playerId);
    try {
        return m_Players.ChangeBalance(db, playerId, CoinCode, -fee, "the entry fee ");
    } catch (const ApiError& e) {
        if (e.Code() != ApiErrorCode::InsufficientFunds) throw;
        throw EconomyRefusal("InsufficientFunds", e.what());
    }
}

Economy::Started Economy::Start(SqlConnection& db, const std::string& playerId, const Rules::MatchSettings& settings,
                                const std::optional<std::string>& entryAdToken, int64_t nowMs) const {
    if (settings.Type != Rules::GameType::WithBot || settings.SeatOneBot)
        throw EconomyRefusal("InvalidSettings", "Only a match of a person against bots is started on the server");
    Started started;
    started.MatchId = Crypto::RandomId(16);
    started.DieSeed = RandomSeed();
    started.BotSeed = Rules::MatchSeeds::BotsFrom(started.DieSeed);
    started.SeedCommitment = Crypto::Sha256Hex(started.MatchId + ":" + std::to_string(started.DieSeed));
    started.Fee = m_Settings.EntryFee;
    started.ExpiresMs = nowMs + m_Settings.MatchLifetimeMs;
    // Fee keeps the full entry fee in both branches, in the answer and in the ledger row; with a
    // token, FeePaidByAd tells that no coins were taken.
    if (entryAdToken) {
        m_Tokens.Redeem(db, playerId, *entryAdToken, "entry", nowMs);
        started.FeePaidByAd = true;
        started.Balance = Coins(db, playerId);
    } else {
        started.Balance = TakeFee(db, playerId, started.Fee);
    }
    MatchLedger::Open(db,
                      {started.MatchId, playerId, "server", StartedLog(settings, started.DieSeed),
                       std::to_string(started.DieSeed), started.Fee, started.ExpiresMs, {}, {}, {}},
                      nowMs);
    return started;
}

// The tokens are spent one by one, so a refusal midway leaves the earlier ones to the rollback. A
// token named twice in one log is refused the second time.
void Economy::RedeemFaces(SqlConnection& db, const std::string& playerId, const std::vector<std::string>& tokens,
                          int64_t nowMs) const {
    for (const std::string& token : tokens) m_Tokens.Redeem(db, playerId, token, "roll", nowMs);
}

json Economy::Pay(SqlConnection& db, const MatchLedger::Row& row, const MatchOutcome& outcome, int64_t coinChange,
                  const std::string& logHash, bool verified, int64_t nowMs) const {
    int64_t balance = Coins(db, row.PlayerId);
    // A loss stops at what the player has: -100 on a balance of 30 becomes -30 and leaves 0. With
    // no coins the change is 0 and the balance is not written.
    if (coinChange < 0) coinChange = -std::min(-coinChange, balance);
    if (coinChange != 0) balance = m_Players.ChangeBalance(db, row.PlayerId, CoinCode, coinChange);
    // Statistics get the reward before any offline fee is taken off: a reward of 300 with a fee of
    // 100 moves 200 coins but counts 300. A pass-and-play match counts a reward of 0.
    MatchStatistics::Count(db, row.PlayerId, outcome, row.Kind == "local" ? 0 : outcome.Reward);
    const json answer = {{"MatchId", row.MatchId}, {"Rank", outcome.Rank},   {"Reward", outcome.Reward},
                         {"CoinChange", coinChange}, {"Balance", balance},   {"Verified", verified},
                         {"Kind", row.Kind},       {"AlreadySettled", false}};
    MatchLedger::MarkSettled(db, row.MatchId, nowMs, logHash, verified, answer.dump());
    return answer;
}

json Economy::Settle(SqlConnection& db, const std::string& playerId, const std::string& matchId,
                     const std::string& logText, int64_t nowMs) const {
    const auto row = MatchLedger::Find(db, matchId);
    // An unknown id, another player's match and an offline one get the same refusal, so the reply
    // does not tell which it was.
    if (!row || row->PlayerId != playerId || row->Kind != "server")
        throw EconomyRefusal("NoSuchMatch", "No match " + matchId + " was started for this player");
    // This comes before the expiry test and before the log is read, so a client that lost the
    // reply can ask again even after the match has expired.
    if (row->SettledMs) return Answer(*row);
    if (nowMs > row->ExpiresMs) throw EconomyRefusal("MatchExpired", "Match " + matchId + " can no longer be settled");
    const Rules::MoveLog log = ReadLog(logText);
    // Start stored a log with the seeds and settings but no choices, and the client's log has to
    // agree with it before its replay counts.
    const Rules::MoveLog started = Rules::MoveLog::Read(row->Settings);
    if (log.DieSeed != started.DieSeed || log.BotSeed != started.BotSeed)
        throw EconomyRefusal("SeedMismatch", "The move log is not of the dice this match was given");
    if (!(log.Settings == started.Settings))
        throw EconomyRefusal("SettingsMismatch", "The move log is not of the settings this match was started with");
    const MatchAudit audit = MatchAudit::Of(log);
    RedeemFaces(db, playerId, audit.FaceTokens, nowMs);
    // The whole reward is paid, as the fee was dealt with at the start.
    return Pay(db, *row, audit.Outcome, audit.Outcome.Reward, LogHash(audit.Log), true, nowMs);
}

json Economy::SettleOffline(SqlConnection& db, const std::string& playerId, const std::string& logText,
                            const std::optional<std::string>& entryAdToken, int64_t nowMs) const {
    const Rules::MoveLog log = ReadLog(logText);
    const std::string hash = LogHash(log);
    // A row with this die seed is either the same log sent again, which gets its first answer, or
    // another use of the seed, which is refused. The hash is taken of the log as rewritten, so
    // different spacing still matches.
    if (const auto row = MatchLedger::FindBySeed(db, std::to_string(log.DieSeed))) {
        if (row->PlayerId == playerId && row->LogHash == hash && row->SettledMs) return Answer(*row);
        throw EconomyRefusal("AlreadySettled", "A match of these dice was already settled");
    }
    // Repeats were answered above and do not run into the limit. With the default of 20, a count
    // of 19 passes and a count of 20 is refused.
    if (MatchLedger::UnverifiedSince(db, playerId, nowMs - DayMs) >= m_Settings.OfflineSettlementsPerDay)
        throw EconomyRefusal("DailyLimit", "At most " + std::to_string(m_Settings.OfflineSettlementsPerDay) +
                                               " matches played offline are settled a day");
    const MatchAudit audit = MatchAudit::Of(log);
    const bool againstBots = audit.Log.Settings.Type == Rules::GameType::WithBot;
    int64_t fee = againstBots ? m_Settings.EntryFee : 0;
    // An entry token sent with a pass-and-play match is not redeemed.
    if (againstBots && entryAdToken) {
        m_Tokens.Redeem(db, playerId, *entryAdToken, "entry", nowMs);
        fee = 0;
    }
    RedeemFaces(db, playerId, audit.FaceTokens, nowMs);
    const MatchLedger::Row row{Crypto::RandomId(16), playerId, againstBots ? "offline" : "local",
                               Rules::MoveLog{audit.Log.Settings, audit.Log.Version, audit.Log.DieSeed,
                                              audit.Log.BotSeed, {}}.Write(),
                               std::to_string(audit.Log.DieSeed), fee, nowMs, {}, {}, {}};
    // The row has to exist before Pay marks it settled. Its expiry is simply now, as it is settled
    // in this same call.
    MatchLedger::Open(db, row, nowMs);
    // With a fee of 100, a reward of 50 gives a change of -50, or +50 if a token paid the entry.
    return Pay(db, row, audit.Outcome, againstBots ? audit.Outcome.Reward - fee : 0, hash, false, nowMs);
}

json Economy::RedeemAd(SqlConnection& db, const std::string& playerId, const std::string& token, int64_t nowMs) const {
    // The purpose is read without spending the token, so an "entry" or "roll" token sent here by
    // mistake can still be used for its match.
    const std::string purpose = m_Tokens.PurposeOf(token, nowMs);
    if (purpose != "coins" && purpose != "gems")
        throw EconomyRefusal("AdTokenInvalid", "An advertisement for \"" + purpose + "\" pays nothing by itself");
    m_Tokens.Redeem(db, playerId, token, purpose, nowMs);
    const bool coins = purpose == "coins";
    const int64_t amount = coins ? m_Settings.CoinsPerAd : m_Settings.GemsPerAd;
    const char* code = coins ? CoinCode : GemCode;
    const int64_t balance = m_Players.ChangeBalance(db, playerId, code, amount);
    // Coins from an advertisement count as earnings in the statistics; gems do not.
    if (coins) MatchStatistics::Earn(db, playerId, amount);
    return {{"VirtualCurrency", code}, {"Amount", amount}, {"Balance", balance}};
}

void Economy::OpenSeat(SqlConnection& db, const std::string& playerId, const std::string& seatMatchId, int64_t fee,
                       int64_t nowMs) const {
    TakeFee(db, playerId, fee);
    // An online seat has no die seed of its own, but the column must be unique. The prefixed seat
    // id fills it and cannot equal the plain number that other matches store.
    MatchLedger::Open(db, {seatMatchId, playerId, "server", "{}", "online:" + seatMatchId, fee,
                           nowMs + m_Settings.MatchLifetimeMs, {}, {}, {}},
                      nowMs);
}

// There is no expiry test here, and the log hash stays empty because the outcome comes from the
// caller and not from a log. The fee was taken by OpenSeat, so the reward is paid whole.
json Economy::PaySeat(SqlConnection& db, const std::string& playerId, const std::string& seatMatchId,
                      const MatchOutcome& outcome, int64_t nowMs) const {
    const auto row = MatchLedger::Find(db, seatMatchId);
    if (!row || row->PlayerId != playerId) throw EconomyRefusal("NoSuchMatch", "No seat " + seatMatchId + " was opened");
    if (row->SettledMs) return Answer(*row);
    return Pay(db, *row, outcome, outcome.Reward, "", true, nowMs);
}

}  // namespace Kestrune::Server
