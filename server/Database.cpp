/*
 * Chooses the store from the form of its location and makes that location fit to print. Open and
 * DisplayLocation both rely on IsPostgresLocation, so a text without one of the two URI prefixes
 * is opened as an SQLite path and printed unchanged.
 */
#include "server/Database.h"

#include "server/PostgresDatabase.h"
#include "server/ServerOptions.h"
#include "server/SqliteDatabase.h"

namespace Kestrune::Server {

bool Database::IsPostgresLocation(const std::string& location) {
    return location.rfind("postgresql://", 0) == 0 || location.rfind("postgres://", 0) == 0;
}

std::string Database::DisplayLocation(const std::string& location) {
    if (!IsPostgresLocation(location)) return location;
    const size_t start = location.find("://") + 3;
    const size_t end = location.find_first_of("/?", start);
    const std::string authority = location.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const size_t at = authority.rfind('@');
    if (at == std::string::npos) return location;
    const size_t colon = authority.find(':');
    if (colon == std::string::npos || colon > at) return location;
    return location.substr(0, start) + authority.substr(0, colon) + ":***" + authority.substr(at) +
           (end == std::string::npos ? std::string() : location.substr(end));
}

std::unique_ptr<Database> Database::Open(const ServerOptions& options) {
    if (IsPostgresLocation(options.DatabasePath)) {
        return std::make_unique<PostgresDatabase>(options.DatabasePath, options.DatabaseConnections,
                                                  options.SyncEveryCommit);
    }
    return std::make_unique<SqliteDatabase>(options.DatabasePath, options.SyncEveryCommit);
}

}  // namespace Kestrune::Server
