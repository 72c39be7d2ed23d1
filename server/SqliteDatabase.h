#pragma once
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/Database.h"
#include "server/SqliteConnection.h"

namespace Kestrune::Server {

// The backend's SQLite store (WAL). Reads run on pooled connections, each in its own read
// transaction. Writes are queued to one writer thread that commits whatever is waiting as one
// transaction (one log sync for many requests), each write inside its own savepoint so a refused
// one rolls back alone. Write() returns only after the commit (on disk, unless commits are not
// synced).
class SqliteDatabase : public Database {
public:
    // syncEveryCommit false: commits are not synced (SQLite's synchronous=NORMAL), see
    // ServerOptions::SyncEveryCommit.
    explicit SqliteDatabase(const std::string& path, bool syncEveryCommit = true);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void Read(const Work& work) override;
    // Runs `work` in the writer's transaction, in a savepoint of its own; a failed commit throws
    // SqliteError.
    void Write(Work work) override;

    const std::string& Path() const { return m_Path; }

private:
    struct PendingWrite;

    void MigrateSchema(SqliteConnection& connection);
    void WriterLoop();
    std::unique_ptr<SqliteConnection> AcquireReader();
    void ReleaseReader(std::unique_ptr<SqliteConnection> connection);

    std::string m_Path;
    std::unique_ptr<SqliteConnection> m_Writer;

    std::mutex m_ReadersMutex;
    std::vector<std::unique_ptr<SqliteConnection>> m_IdleReaders;

    std::mutex m_QueueMutex;
    std::condition_variable m_QueueChanged;
    // The writer swaps this list with its own batch, so neither grows its storage again once warm.
    std::vector<PendingWrite*> m_Queue;
    bool m_Stopping = false;
    std::thread m_WriterThread;
};

}  // namespace Kestrune::Server
