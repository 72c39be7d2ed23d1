/*
 * Checks advertisement tokens and records their use in the database. Both public calls share one
 * test of signature and age. PurposeOf stops there, so a token it accepts may already be spent;
 * Redeem goes on to compare the purpose and store the nonce.
 */
#include "server/economy/AdTokenLedger.h"

#include "platform/AdRewardToken.h"
#include "server/economy/EconomyRefusal.h"

namespace Kestrune::Server {
namespace {

Platform::AdRewardToken Checked(const EconomySettings& settings, const std::string& token, int64_t nowMs) {
    auto read = Platform::AdRewardToken::Verify(settings.AdSigningKey, token);
    if (!read) throw EconomyRefusal("AdTokenInvalid", "The advertisement's completion token is not valid");
    // An issue time up to 60 seconds ahead of this clock still passes, and so does an age of
    // exactly the lifetime.
    if (read->IssuedMs > nowMs + 60'000 || nowMs - read->IssuedMs > settings.AdTokenLifetimeMs)
        throw EconomyRefusal("AdTokenExpired", "The advertisement's completion token has expired");
    return *read;
}

}  // namespace

std::string AdTokenLedger::PurposeOf(const std::string& token, int64_t nowMs) const {
    return Checked(m_Settings, token, nowMs).Purpose;
}

void AdTokenLedger::Redeem(SqlConnection& db, const std::string& playerId, const std::string& token,
                           const std::string& purpose, int64_t nowMs) const {
    const Platform::AdRewardToken read = Checked(m_Settings, token, nowMs);
    if (read.Purpose != purpose)
        throw EconomyRefusal("AdTokenInvalid", "The advertisement paid for \"" + read.Purpose + "\", not \"" + purpose + "\"");
    // The insert is itself the test for reuse: a known nonce inserts nothing and returns no row.
    // The statement is reset before the refusal is thrown, so neither outcome leaves it half run.
    auto& insert = db.Prepare(
        "INSERT INTO economy_ad_tokens(nonce, player_id, purpose, redeemed_ms) VALUES(?1, ?2, ?3, ?4) "
        "ON CONFLICT(nonce) DO NOTHING RETURNING nonce");
    insert.Bind(read.Nonce, playerId, read.Purpose, nowMs);
    const bool fresh = insert.Step();
    insert.Reset();
    if (!fresh) throw EconomyRefusal("AdTokenUsed", "The advertisement's completion token was already used");
}

}  // namespace Kestrune::Server
