/*
 * Builds the text of a storage failure, adding SQLite's own message for the connection's last
 * error when there is a connection.
 */
#include "server/SqliteError.h"

#include <sqlite3.h>

namespace Kestrune::Server {

SqliteError::SqliteError(sqlite3* db, const std::string& what)
    : std::runtime_error("sqlite " + what + ": " + (db ? sqlite3_errmsg(db) : "no connection")) {}

SqliteError::SqliteError(const std::string& message) : std::runtime_error(message) {}

}  // namespace Kestrune::Server
