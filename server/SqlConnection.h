#pragma once
#include <string>
#include <string_view>

#include "server/SqlStatement.h"

namespace Kestrune::Server {

// One connection of either store with its cache of prepared statements. Used by one thread at a
// time. The SQL the players' records use is common to both stores (parameters as ?N, upserts as
// ON CONFLICT ... DO UPDATE, RETURNING; "rowid" is the insertion order in both).
class SqlConnection {
public:
    virtual ~SqlConnection() = default;

    // The cached statement for this SQL text, reset and ready to bind.
    virtual SqlStatement& Prepare(std::string_view sql) = 0;
    // Runs SQL without parameters (schema, transaction control).
    virtual void Execute(const std::string& sql) = 0;
};

}  // namespace Kestrune::Server
