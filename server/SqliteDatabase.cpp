#include "server/SqliteDatabase.h"

#include <algorithm>
#include <chrono>
#include <cstddef>

#include "server/SchemaMigrations.h"
#include "server/SqliteError.h"

namespace Kestrune::Server {

namespace {

// Bounded so that one batch cannot hold the write lock for long.
constexpr size_t MaxBatch = 512;
// The longest a commit waits for the writers of the one before it to come back.
constexpr std::chrono::steady_clock::duration MaxGather = std::chrono::milliseconds(2);

// Each step takes the schema from the version before it to its own; a file of the first
// version written before versions were recorded is at version 0 and takes step 1 unchanged.
const std::vector<std::string> Steps = {R"SQL(
CREATE TABLE IF NOT EXISTS players (
  id TEXT PRIMARY KEY,
  created_ms INTEGER NOT NULL,
  last_login_ms INTEGER,
  display_name TEXT,
  data_version INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS identities (
  provider TEXT NOT NULL,
  subject TEXT NOT NULL,
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  PRIMARY KEY (provider, subject),
  UNIQUE (player_id, provider)
);
CREATE TABLE IF NOT EXISTS tickets (
  ticket_hash TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  expires_ms INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS tickets_by_player ON tickets(player_id);
CREATE INDEX IF NOT EXISTS tickets_by_expiry ON tickets(expires_ms);
CREATE TABLE IF NOT EXISTS currencies (
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  code TEXT NOT NULL,
  balance INTEGER NOT NULL,
  PRIMARY KEY (player_id, code)
);
CREATE TABLE IF NOT EXISTS items (
  instance_id TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  item_id TEXT NOT NULL,
  item_class TEXT NOT NULL,
  remaining_uses INTEGER,
  unit_currency TEXT,
  unit_price INTEGER NOT NULL DEFAULT 0,
  purchased_ms INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS items_by_player ON items(player_id, item_id);
CREATE TABLE IF NOT EXISTS statistics (
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  value INTEGER NOT NULL,
  version INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (player_id, name)
);
CREATE TABLE IF NOT EXISTS user_data (
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  permission TEXT NOT NULL,
  updated_ms INTEGER NOT NULL,
  PRIMARY KEY (player_id, key)
);
CREATE TABLE IF NOT EXISTS push_registrations (
  player_id TEXT PRIMARY KEY REFERENCES players(id) ON DELETE CASCADE,
  device_token TEXT NOT NULL,
  confirmation_message TEXT,
  registered_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS provider_users (
  provider TEXT NOT NULL,
  name TEXT NOT NULL,
  subject TEXT NOT NULL,
  email TEXT NOT NULL,
  PRIMARY KEY (provider, name),
  UNIQUE (provider, subject)
);
CREATE TABLE IF NOT EXISTS provider_credentials (
  credential_hash TEXT PRIMARY KEY,
  provider TEXT NOT NULL,
  subject TEXT NOT NULL,
  expires_ms INTEGER NOT NULL
);
)SQL"};

}  // namespace

// Lives on the requesting thread's stack until the writer has set `done` (under the queue's
// mutex): no heap for the hand-off.
struct SqliteDatabase::PendingWrite {
    Work work;
    std::exception_ptr error;
    uint64_t commit = 0;  // which commit answers it; the writer may move it to the next one
    bool done = false;
};

SqliteDatabase::SqliteDatabase(const std::string& path, bool syncEveryCommit) : m_Path(path) {
    m_Writer = std::make_unique<SqliteConnection>(path);
    // Only the writer commits, so its setting is the one that counts.
    if (!syncEveryCommit) m_Writer->Execute("PRAGMA synchronous=NORMAL");
    MigrateSchema(*m_Writer);
    m_WriterThread = std::thread([this] { WriterLoop(); });
}

SqliteDatabase::~SqliteDatabase() {
    {
        std::lock_guard lock(m_QueueMutex);
        m_Stopping = true;
    }
    m_QueueChanged.notify_all();
    if (m_WriterThread.joinable()) m_WriterThread.join();
}

void SqliteDatabase::MigrateSchema(SqliteConnection& connection) {
    // IMMEDIATE: a second server starting on the same file waits instead of migrating as well.
    connection.Execute("BEGIN IMMEDIATE");
    try {
        SchemaMigrations::Apply(connection, Steps, "SQLite");
        connection.Execute("COMMIT");
    } catch (...) {
        connection.Execute("ROLLBACK");
        throw;
    }
}

std::unique_ptr<SqliteConnection> SqliteDatabase::AcquireReader() {
    {
        std::lock_guard lock(m_ReadersMutex);
        if (!m_IdleReaders.empty()) {
            auto connection = std::move(m_IdleReaders.back());
            m_IdleReaders.pop_back();
            return connection;
        }
    }
    return std::make_unique<SqliteConnection>(m_Path);
}

void SqliteDatabase::ReleaseReader(std::unique_ptr<SqliteConnection> connection) {
    std::lock_guard lock(m_ReadersMutex);
    m_IdleReaders.push_back(std::move(connection));
}

void SqliteDatabase::Read(const Work& work) {
    auto connection = AcquireReader();
    try {
        connection->Prepare("BEGIN").Run();
        work(*connection);
        connection->Prepare("COMMIT").Run();
    } catch (...) {
        try {
            connection->Execute("ROLLBACK");
        } catch (...) {
            // Nothing was open; the connection is still usable.
        }
        ReleaseReader(std::move(connection));
        throw;
    }
    ReleaseReader(std::move(connection));
}

void SqliteDatabase::Write(Work work) {
    PendingWrite pending;
    pending.work = std::move(work);
    {
        std::unique_lock lock(m_QueueMutex);
        if (m_Stopping) throw SqliteError("database is closing");
        pending.commit = m_OpenCommit;
        m_Queue.push_back(&pending);
        // Only the first of a batch has to wake the writer; the others find it awake.
        if (m_Queue.size() == 1) m_QueueChanged.notify_one();
        while (!pending.done) m_Answered[pending.commit & 1].wait(lock);
    }
    if (pending.error) std::rethrow_exception(pending.error);
}

void SqliteDatabase::WriterLoop() {
    using Clock = std::chrono::steady_clock;
    SqliteConnection& db = *m_Writer;
    // Prepared once and reused for every batch and every request.
    SqlStatement& begin = db.Prepare("BEGIN IMMEDIATE");
    SqlStatement& commit = db.Prepare("COMMIT");
    SqlStatement& savepoint = db.Prepare("SAVEPOINT request");
    SqlStatement& release = db.Prepare("RELEASE request");
    SqlStatement& rollbackTo = db.Prepare("ROLLBACK TO request");
    auto runInSavepoint = [&](PendingWrite& pending) {
        savepoint.Run();
        try {
            pending.work(db);
            release.Run();
        } catch (...) {
            pending.error = std::current_exception();
            rollbackTo.Run();
            release.Run();
        }
    };
    std::vector<PendingWrite*> batch;
    std::vector<PendingWrite*> arrived;
    // When a commit is answered: the writes already waiting, and the ones it answered, whose
    // clients are likely to write again at once. The next commit waits for that many.
    size_t expected = 0;
    Clock::duration lastSync{};
    for (;;) {
        {
            std::unique_lock lock(m_QueueMutex);
            m_QueueChanged.wait(lock, [this] { return m_Stopping || !m_Queue.empty(); });
            if (m_Queue.empty()) return;  // stopping, nothing left
        }
        const auto gatherUntil = Clock::now() + std::min<Clock::duration>(lastSync, MaxGather);
        batch.clear();
        uint64_t number = 0;
        std::exception_ptr batchError;
        bool begun = false;
        try {
            for (bool closed = false; !closed;) {
                arrived.clear();
                {
                    std::unique_lock lock(m_QueueMutex);
                    if (!batch.empty()) {
                        m_QueueChanged.wait_until(lock, gatherUntil, [this] { return m_Stopping || !m_Queue.empty(); });
                    } else {
                        number = m_OpenCommit;
                    }
                    arrived.swap(m_Queue);
                    const size_t room = MaxBatch - batch.size();
                    if (arrived.size() > room) {
                        // The oldest go first; the others wait for the next commit, in order.
                        m_Queue.assign(arrived.begin() + static_cast<std::ptrdiff_t>(room), arrived.end());
                        arrived.resize(room);
                    }
                    const size_t total = batch.size() + arrived.size();
                    closed = arrived.empty() || total >= expected || total >= MaxBatch || m_Stopping ||
                             Clock::now() >= gatherUntil;
                    if (closed) {
                        // Whatever is queued from now on is answered by the next commit.
                        ++m_OpenCommit;
                        for (PendingWrite* later : m_Queue) later->commit = m_OpenCommit;
                    }
                }
                batch.insert(batch.end(), arrived.begin(), arrived.end());
                if (!begun) {
                    begin.Run();
                    begun = true;
                }
                for (PendingWrite* pending : arrived) runInSavepoint(*pending);
            }
            const auto syncStart = Clock::now();
            commit.Run();
            lastSync = Clock::now() - syncStart;
        } catch (...) {
            batchError = std::current_exception();
            if (begun) {
                try {
                    db.Execute("ROLLBACK");
                } catch (...) {
                    // The failed statement may already have ended the transaction.
                }
            }
        }
        {
            std::lock_guard lock(m_QueueMutex);
            for (PendingWrite* pending : batch) {
                // Nothing of a failed batch reached the disk, so no request of it may be acknowledged.
                if (batchError) pending->error = batchError;
                pending->done = true;
            }
            expected = std::min(m_Queue.size() + batch.size(), MaxBatch);
        }
        m_Answered[number & 1].notify_all();
    }
}

}  // namespace Kestrune::Server
