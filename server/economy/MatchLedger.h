#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "server/SqlConnection.h"

namespace Kestrune::Server {

// The rows of economy_matches: a match the server started (kind "server") until it is settled,
// and every settled one, with the answer its settlement gave, so a repeated settlement gets the
// same answer and pays nothing.
class MatchLedger {
public:
    struct Row {
        std::string MatchId;
        std::string PlayerId;
        std::string Kind;  // "server", "offline" or "local"
        std::string Settings;
        std::string DieSeed;  // decimal
        int64_t Fee = 0;
        int64_t ExpiresMs = 0;
        std::optional<int64_t> SettledMs;
        std::string LogHash;
        std::string Result;  // the settlement's answer, JSON
    };

    static void Open(SqlConnection& db, const Row& row, int64_t nowMs);
    static std::optional<Row> Find(SqlConnection& db, const std::string& matchId);
    static std::optional<Row> FindBySeed(SqlConnection& db, const std::string& dieSeed);
    static void MarkSettled(SqlConnection& db, const std::string& matchId, int64_t nowMs, const std::string& logHash,
                            bool verified, const std::string& result);
    // Settlements of matches the server did not start, by this player since `sinceMs`.
    static int64_t UnverifiedSince(SqlConnection& db, const std::string& playerId, int64_t sinceMs);

private:
    static Row Read(SqlStatement& row);
};

}  // namespace Kestrune::Server
