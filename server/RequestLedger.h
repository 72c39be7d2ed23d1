#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "server/SqlConnection.h"

namespace Kestrune::Server {

// The request ids (X-Request-Id) of changing requests, with the answer each got, so that a request
// sent again (its reply was lost on the way) gets the first answer and changes nothing. An id is
// kept for a day. The id is recorded in the transaction that makes the change, so the change and
// its id are committed together or not at all.
class RequestLedger {
public:
    // One request carrying an id: which caller, operation and id it is, and what it asked.
    struct Entry {
        std::string Key;       // hash of operation, ticket and id: ids of two callers never meet
        std::string BodyHash;  // the same id with another body is refused
        int64_t NowMs = 0;
    };

    static constexpr int64_t KeptMs = 24 * 3600 * 1000;
    static constexpr size_t MaxIdBytes = 128;

    // The entry of a request, or none when it carries no id; refuses ids that are too long.
    static std::optional<Entry> For(const std::string& operation, const std::string& ticket,
                                    const std::string& requestId, const std::string& body, int64_t nowMs);

    // Claims the entry's id inside the caller's transaction. Returns the first answer when the id
    // was answered before (the caller then changes nothing), none when this request is the first.
    // Refuses an id already used for another body.
    static std::optional<nlohmann::json> Claim(SqlConnection& db, const Entry& entry);
    // Keeps the answer of the claimed id, in the same transaction.
    static void Answer(SqlConnection& db, const Entry& entry, const nlohmann::json& result);
    static void PurgeExpired(SqlConnection& db, int64_t nowMs);

    // The schema step that adds the ledger, with the store's 64-bit integer type.
    static std::string SchemaStep(const std::string& integerType);
};

}  // namespace Kestrune::Server
