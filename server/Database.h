#pragma once
#include <functional>
#include <memory>
#include <string>

#include "server/SqlConnection.h"

namespace Kestrune::Server {

struct ServerOptions;

// Where the backend keeps the players' records: an SQLite file (SqliteDatabase, one server on one
// machine) or a PostgreSQL database that several servers share (PostgresDatabase). Every request
// is one transaction: Read for the ones that change nothing, Write for the others.
class Database {
public:
    using Work = std::function<void(SqlConnection&)>;

    virtual ~Database() = default;

    // Runs `work` in a read transaction; exceptions from `work` pass through.
    virtual void Read(const Work& work) = 0;
    // Runs `work` in a write transaction and returns once it is committed. An exception thrown by
    // `work` undoes its changes and is rethrown here; a failed commit throws. `work` may be run
    // again from the start when another server's transaction got in its way, so it must not act
    // outside the connection other than by keeping its result.
    virtual void Write(Work work) = 0;
    // Write for work in which every check is made by the statement that makes the change (an
    // UPDATE ... WHERE balance + ?n >= 0 RETURNING, an upsert), and every change needs the
    // player's row to still exist (a foreign key, or a check of the rows changed). A store may
    // run it with less isolation than Write, because nothing it reads decides another
    // statement's change.
    virtual void WriteStatementChecked(Work work) { Write(std::move(work)); }

    // A PostgreSQL database for "postgresql://..." or "postgres://..." (the PG* environment
    // variables fill in what the URI leaves out), an SQLite file for anything else.
    static std::unique_ptr<Database> Open(const ServerOptions& options);
    static bool IsPostgresLocation(const std::string& location);
    // The location without the password a URI may carry, for messages and logs.
    static std::string DisplayLocation(const std::string& location);
};

}  // namespace Kestrune::Server
