/*
 * Stores matches in economy_matches and reads them back as Row values. Open writes the starting
 * half of a row, MarkSettled later fills in the settlement half, and Find and FindBySeed share one
 * column list and the Read helper. MarkSettled does not test for an earlier settlement, so a
 * caller looks the row up first.
 */
#include "server/economy/MatchLedger.h"

namespace Kestrune::Server {
namespace {

// Read takes these columns by position (match_id is 0, result is 9), so a change of order here
// must be made there too.
constexpr const char* Columns =
    "SELECT match_id, player_id, kind, settings, die_seed, fee, expires_ms, settled_ms, log_hash, result "
    "FROM economy_matches ";

}  // namespace

void MatchLedger::Open(SqlConnection& db, const Row& row, int64_t nowMs) {
    db.Prepare("INSERT INTO economy_matches(match_id, player_id, kind, settings, die_seed, fee, started_ms, expires_ms, "
               "verified) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)")
        .Bind(row.MatchId, row.PlayerId, row.Kind, row.Settings, row.DieSeed, row.Fee, nowMs, row.ExpiresMs,
              row.Kind == "server")
        .Run();
}

MatchLedger::Row MatchLedger::Read(SqlStatement& q) {
    Row row;
    row.MatchId = q.Text(0);
    row.PlayerId = q.Text(1);
    row.Kind = q.Text(2);
    row.Settings = q.Text(3);
    row.DieSeed = q.Text(4);
    row.Fee = q.Int(5);
    row.ExpiresMs = q.Int(6);
    // The last three columns are null until settlement; a null log_hash or result leaves the
    // string empty.
    row.SettledMs = q.OptionalInt(7);
    if (!q.IsNull(8)) row.LogHash = q.Text(8);
    if (!q.IsNull(9)) row.Result = q.Text(9);
    return row;
}

std::optional<MatchLedger::Row> MatchLedger::Find(SqlConnection& db, const std::string& matchId) {
    auto& q = db.Prepare(std::string(Columns) + "WHERE match_id = ?1");
    q.Bind(matchId);
    std::optional<Row> row;
    if (q.Step()) row = Read(q);
    q.Reset();
    return row;
}

std::optional<MatchLedger::Row> MatchLedger::FindBySeed(SqlConnection& db, const std::string& dieSeed) {
    auto& q = db.Prepare(std::string(Columns) + "WHERE die_seed = ?1");
    q.Bind(dieSeed);
    std::optional<Row> row;
    if (q.Step()) row = Read(q);
    q.Reset();
    return row;
}

void MatchLedger::MarkSettled(SqlConnection& db, const std::string& matchId, int64_t nowMs, const std::string& logHash,
                              bool verified, const std::string& result) {
    db.Prepare("UPDATE economy_matches SET settled_ms = ?2, log_hash = ?3, verified = ?4, result = ?5 WHERE match_id = ?1")
        .Bind(matchId, nowMs, logHash, verified, result)
        .Run();
}

// An open match has a null settled_ms, which fails the comparison and is not counted; a settlement
// exactly at sinceMs is.
int64_t MatchLedger::UnverifiedSince(SqlConnection& db, const std::string& playerId, int64_t sinceMs) {
    auto& q = db.Prepare("SELECT COUNT(*) FROM economy_matches WHERE player_id = ?1 AND kind <> 'server' "
                         "AND settled_ms >= ?2");
    q.Bind(playerId, sinceMs);
    // COUNT(*) yields one row even when nothing matches, so the result of Step is not needed.
    q.Step();
    const int64_t n = q.Int(0);
    q.Reset();
    return n;
}

}  // namespace Kestrune::Server
