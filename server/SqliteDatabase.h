#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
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
// transaction. Writes are queued to one writer thread that commits them together as one
// transaction (one log sync for many requests); a refused one rolls back alone (the batch is
// undone and run again with a savepoint for each write, which is dearer than most writes).
// While the writers of the last commit are still on their way back, the writer holds its
// transaction open for them a little (at most about one sync's time), running each write as it
// comes: a sync is the dear part, so it should carry everyone it can. Write() returns only after
// the commit (on disk, unless commits are not synced).
// The hand-offs between a request's thread and the writer are waited for by looking again for
// about as long as a commit takes, and only then by sleeping: with quick syncs, waking a thread
// would otherwise cost nearly as much as the sync itself.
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
    // The writer swaps this list with its own, so neither grows its storage again once warm.
    std::vector<PendingWrite*> m_Queue;
    // m_Queue's size, for the writer to look at without the mutex while it waits for writes.
    std::atomic<size_t> m_Queued{0};
    // Set while the writer sleeps for the first write of a batch: only then must a write wake it.
    bool m_WriterAsleep = false;
    // Writes that stopped looking for their answer and sleep until the writer wakes them.
    size_t m_Sleepers = 0;
    // How long a write looks for its answer before it sleeps: about two of the latest commit's
    // turns, nothing when syncs are slow enough that a wake-up is cheap beside them.
    std::atomic<std::chrono::steady_clock::rep> m_AnswerSpin{0};
    // Writes wait on the one of their commit's parity, so an answered commit wakes only its own
    // writes, and the writer notifies after letting go of the queue: nobody wakes to a held lock.
    std::condition_variable m_Answered[2];
    // The commit the writes queued now will be in.
    uint64_t m_OpenCommit = 0;
    bool m_Stopping = false;
    std::thread m_WriterThread;
};

}  // namespace Kestrune::Server
