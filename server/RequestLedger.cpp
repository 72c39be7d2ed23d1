/*
 * Keeps one row per request id in request_ids, under hashed keys. For builds an entry without
 * touching the database, Claim then either takes the row with an empty result or returns what an
 * earlier request left there, and Answer fills the result in. Answer belongs after a Claim that
 * returned none, in the same transaction. The class holds no state of its own; callers pass in the
 * connection and the time.
 */
#include "server/RequestLedger.h"

#include "server/ApiError.h"
#include "server/Crypto.h"

namespace Kestrune::Server {

using nlohmann::json;

std::optional<RequestLedger::Entry> RequestLedger::For(const std::string& operation, const std::string& ticket,
                                                       const std::string& requestId, const std::string& body,
                                                       int64_t nowMs) {
    if (requestId.empty()) return std::nullopt;
    if (requestId.size() > MaxIdBytes) {
        throw ApiError(ApiErrorCode::InvalidRequest,
                       "X-Request-Id must be at most " + std::to_string(MaxIdBytes) + " bytes long");
    }
    // The newlines keep the parts apart: operation "ab" with ticket "c" hashes differently from
    // "a" with "bc".
    return Entry{Crypto::Sha256Hex(operation + "\n" + ticket + "\n" + requestId), Crypto::Sha256Hex(body), nowMs};
}

std::optional<json> RequestLedger::Claim(SqlConnection& db, const Entry& entry) {
    // An expired row is taken over as if it were not there.
    auto& claim = db.Prepare(
        "INSERT INTO request_ids(request_key, body_hash, result, created_ms) VALUES(?1, ?2, NULL, ?3) "
        "ON CONFLICT(request_key) DO UPDATE SET body_hash = excluded.body_hash, result = NULL, "
        "created_ms = excluded.created_ms WHERE request_ids.created_ms <= ?4 RETURNING request_key");
    // Step yields a row only when the insert or the takeover happened. With KeptMs at 86400000, a
    // row created at 1000 can be taken over from 86401000 on.
    const bool claimed = claim.Bind(entry.Key, entry.BodyHash, entry.NowMs, entry.NowMs - KeptMs).Step();
    claim.Reset();
    if (claimed) return std::nullopt;
    auto& first = db.Prepare("SELECT body_hash, result FROM request_ids WHERE request_key = ?1");
    first.Bind(entry.Key);
    const bool found = first.Step();
    // A missing row leaves the hash empty, which equals no SHA-256 hex, so the request is refused
    // below.
    const std::string bodyHash = found ? first.Text(0) : "";
    const std::string result = found && !first.IsNull(1) ? first.Text(1) : "{}";
    first.Reset();
    if (bodyHash != entry.BodyHash) {
        throw ApiError(ApiErrorCode::InvalidRequest, "This X-Request-Id was already used for another request");
    }
    json answer = json::parse(result, nullptr, false);
    // A row without a result, or with one that does not parse, still counts as answered: the
    // caller gets an empty object, not none.
    return answer.is_discarded() ? json::object() : answer;
}

void RequestLedger::Answer(SqlConnection& db, const Entry& entry, const json& result) {
    // Invalid UTF-8 in the result is replaced, since a strict dump would throw here.
    db.Prepare("UPDATE request_ids SET result = ?2 WHERE request_key = ?1")
        .Bind(entry.Key, result.dump(-1, ' ', false, json::error_handler_t::replace))
        .Run();
}

void RequestLedger::PurgeExpired(SqlConnection& db, int64_t nowMs) {
    db.Prepare("DELETE FROM request_ids WHERE created_ms <= ?1").Bind(nowMs - KeptMs).Run();
}

std::string RequestLedger::SchemaStep(const std::string& integerType) {
    // The result column may be NULL because Claim inserts the row before there is an answer.
    return "CREATE TABLE IF NOT EXISTS request_ids (\n"
           "  request_key TEXT PRIMARY KEY,\n"
           "  body_hash TEXT NOT NULL,\n"
           "  result TEXT,\n"
           "  created_ms " + integerType + " NOT NULL\n"
           ");\n"
           "CREATE INDEX IF NOT EXISTS request_ids_by_age ON request_ids(created_ms);\n";
}

}  // namespace Kestrune::Server
