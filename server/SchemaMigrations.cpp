/*
 * Compares the version stored in the database with the number of steps, runs those not yet applied
 * in order, then records the new version once at the end.
 */
#include "server/SchemaMigrations.h"

#include <stdexcept>

namespace Kestrune::Server {

int64_t SchemaMigrations::Version(SqlConnection& db) {
    db.Execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    auto& query = db.Prepare("SELECT version FROM schema_version");
    int64_t version = query.Step() ? query.Int(0) : 0;
    query.Reset();
    return version;
}

void SchemaMigrations::Apply(SqlConnection& db, const std::vector<std::string>& steps, const std::string& storeName) {
    const int64_t known = static_cast<int64_t>(steps.size());
    const int64_t version = Version(db);
    if (version > known) {
        throw std::runtime_error("the " + storeName + " database has schema version " + std::to_string(version) +
                                 ", newer than this server's " + std::to_string(known) +
                                 "; a newer kestrune-server wrote it");
    }
    // A database at version 2 with 5 steps runs indexes 2, 3 and 4, then records 5. A step's place
    // is its version, so new ones go at the end.
    for (int64_t step = version; step < known; ++step) db.Execute(steps[static_cast<size_t>(step)]);
    if (version == known) return;
    auto& query = db.Prepare("SELECT version FROM schema_version");
    // Version gives 0 both for no row and for a stored 0, so the row itself decides between UPDATE
    // and INSERT.
    const bool recorded = query.Step();
    query.Reset();
    if (recorded) {
        db.Prepare("UPDATE schema_version SET version = ?1").Bind(known).Run();
    } else {
        db.Prepare("INSERT INTO schema_version(version) VALUES(?1)").Bind(known).Run();
    }
}

}  // namespace Kestrune::Server
