#pragma once
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Database.h"
#include "server/PostgresConnection.h"
#include "server/PostgresError.h"

namespace Kestrune::Server {

// The backend's PostgreSQL store, which any number of servers share. Each request is one
// transaction on a pooled connection: reads see one snapshot (REPEATABLE READ, read only), writes
// are SERIALIZABLE, so a balance check and the change it allows can never interleave with another
// server's; a write that loses such a race is run again from the start. Writes whose every check
// is made by the statement that changes (WriteStatementChecked) run READ COMMITTED: PostgreSQL
// locks each row such a statement changes and evaluates its condition on the row's latest
// version, which is all they need. A commit is answered once PostgreSQL has it on disk (unless
// commits are not synced), and PostgreSQL syncs the commits waiting at once together.
//
// Connections that broke (PostgreSQL killed or restarted) are dropped and new ones opened on the
// next request, so the server answers again as soon as the database is back.
class PostgresDatabase : public Database {
public:
    // At most `connections` transactions at once; further requests wait for a free connection.
    // syncEveryCommit false: synchronous_commit off (an answered write survives this server being
    // killed, but not PostgreSQL's host losing power or PostgreSQL itself being killed).
    PostgresDatabase(std::string uri, size_t connections, bool syncEveryCommit = true);
    ~PostgresDatabase() override;
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    void Read(const Work& work) override;
    void Write(Work work) override;
    void WriteStatementChecked(Work work) override;

    // How often a write is tried before its conflict is reported as a failure.
    static constexpr int MaxAttempts = 100;

private:
    std::unique_ptr<PostgresConnection> Connect();
    std::unique_ptr<PostgresConnection> Acquire();
    void Release(std::unique_ptr<PostgresConnection> connection);
    enum class Kind { Read, Serializable, StatementChecked };
    void Run(const char* begin, const Work& work, Kind kind);
    static bool IsRetried(const PostgresError& error, Kind kind);
    void MigrateSchema();

    std::string m_Uri;
    size_t m_MaxConnections;
    bool m_SyncEveryCommit;

    std::mutex m_PoolMutex;
    std::condition_variable m_PoolChanged;
    std::vector<std::unique_ptr<PostgresConnection>> m_Idle;
    size_t m_Open = 0;
};

}  // namespace Kestrune::Server
