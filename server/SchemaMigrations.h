#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "server/SqlConnection.h"

namespace Kestrune::Server {

// The schema's version history. The version reached is kept in the database (schema_version), and
// a server brings an older database up to its own version when it starts. The caller holds the
// transaction, and with it whatever lock keeps two starting servers from migrating at once.
class SchemaMigrations {
public:
    // Runs the steps past the database's version (step i takes version i to version i + 1).
    // A database of a newer version than `steps` knows is refused, untouched.
    static void Apply(SqlConnection& db, const std::vector<std::string>& steps, const std::string& storeName);
    // The version recorded; 0 for a database that records none.
    static int64_t Version(SqlConnection& db);
};

}  // namespace Kestrune::Server
