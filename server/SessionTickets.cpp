/*
 * Issues login tickets and resolves them back to players through the tickets table, which holds
 * only a SHA-256 hash of each. A request's ticket goes through StoredKey, which checks its form
 * and hashes it without the database, and the resulting key goes to PlayerOf. The ticket's text
 * exists only in what Issue returns, so it cannot be read back later.
 */
#include "server/SessionTickets.h"

#include "server/ApiError.h"
#include "server/Crypto.h"

namespace Kestrune::Server {

std::string SessionTickets::Issue(SqlConnection& db, const std::string& playerId, int64_t nowMs) const {
    std::string ticket = playerId + "-" + Crypto::RandomHex(32);
    db.Prepare("INSERT INTO tickets(ticket_hash, player_id, expires_ms) VALUES(?1, ?2, ?3)")
        .Bind(Crypto::Sha256Hex(ticket), playerId, nowMs + m_LifetimeMs)
        .Run();
    // Keeps the player's MaxLivePerPlayer tickets that expire last and deletes the rest, with
    // rowid settling equal expiry times. It runs after the insert so that the new ticket is
    // counted too.
    db.Prepare("DELETE FROM tickets WHERE player_id = ?1 AND ticket_hash NOT IN (SELECT ticket_hash FROM tickets "
               "WHERE player_id = ?1 ORDER BY expires_ms DESC, rowid DESC LIMIT ?2)")
        .Bind(playerId, MaxLivePerPlayer)
        .Run();
    return ticket;
}

std::string SessionTickets::StoredKey(const std::string& ticket) {
    if (ticket.empty()) {
        throw ApiError(ApiErrorCode::NotAuthenticated, "This operation needs the session ticket of a login in X-Authorization");
    }
    // Checked before hashing, so a malformed ticket never costs a query.
    if (!IsWellFormed(ticket)) throw ApiError(ApiErrorCode::NotAuthenticated, "The session ticket is not well formed");
    return Crypto::Sha256Hex(ticket);
}

std::string SessionTickets::PlayerOf(SqlConnection& db, const std::string& key, int64_t nowMs) const {
    auto& query = db.Prepare("SELECT player_id, expires_ms FROM tickets WHERE ticket_hash = ?1");
    query.Bind(key);
    if (!query.Step()) {
        query.Reset();
        throw ApiError(ApiErrorCode::NotAuthenticated, "The session ticket is not valid");
    }
    std::string playerId = query.Text(0);
    int64_t expires = query.Int(1);
    query.Reset();
    // A ticket is already expired at the exact millisecond of expires_ms, the same bound
    // PurgeExpired deletes by.
    if (expires <= nowMs) throw ApiError(ApiErrorCode::NotAuthenticated, "The session ticket has expired");
    return playerId;
}

bool SessionTickets::IsWellFormed(const std::string& ticket) {
    constexpr size_t IdLength = 16;  // PlayerStore's ids: 8 random bytes as uppercase hex
    constexpr size_t SecretLength = 64;
    // The size must be 16 + 1 + 64 = 81; testing it first keeps the index of the dash in range.
    if (ticket.size() != IdLength + 1 + SecretLength || ticket[IdLength] != '-') return false;
    for (size_t i = 0; i < ticket.size(); ++i) {
        const char c = ticket[i];
        if (i == IdLength) continue;
        const bool digit = c >= '0' && c <= '9';
        // Case matters because the hash covers the exact text: "A" passes at index 3 but fails at
        // index 20.
        const bool ok = i < IdLength ? digit || (c >= 'A' && c <= 'F') : digit || (c >= 'a' && c <= 'f');
        if (!ok) return false;
    }
    return true;
}

void SessionTickets::PurgeExpired(SqlConnection& db, int64_t nowMs) const {
    db.Prepare("DELETE FROM tickets WHERE expires_ms <= ?1").Bind(nowMs).Run();
}

}  // namespace Kestrune::Server
