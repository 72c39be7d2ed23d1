#pragma once
#include <cstdint>
#include <string>

#include "server/SqlConnection.h"

namespace Kestrune::Server {

// Session tickets of logins. Only a SHA-256 of each ticket is stored, so the database alone
// cannot be used to act as a player.
class SessionTickets {
public:
    // Tickets one account holds at once; a login past them revokes the oldest.
    static constexpr int MaxLivePerPlayer = 5;

    explicit SessionTickets(int64_t lifetimeMs) : m_LifetimeMs(lifetimeMs) {}

    // Issues a new ticket for the player, valid for the lifetime from now, and revokes the player's
    // oldest ones beyond MaxLivePerPlayer.
    std::string Issue(SqlConnection& db, const std::string& playerId, int64_t nowMs) const;
    // What is stored of a ticket (its SHA-256); throws NotAuthenticated when the ticket is absent or
    // not of the form Issue gives. Needs no database, so it is worked out before a transaction.
    static std::string StoredKey(const std::string& ticket);
    // The player of the ticket stored as `key`; throws NotAuthenticated when unknown or expired.
    std::string PlayerOf(SqlConnection& db, const std::string& key, int64_t nowMs) const;
    void PurgeExpired(SqlConnection& db, int64_t nowMs) const;

    // Exactly the form Issue gives: the player id, "-", 64 lowercase hex digits.
    static bool IsWellFormed(const std::string& ticket);

private:
    int64_t m_LifetimeMs;
};

}  // namespace Kestrune::Server
