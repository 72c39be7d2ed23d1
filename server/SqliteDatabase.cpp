#include "server/SqliteDatabase.h"

#include <algorithm>
#include <chrono>
#include <cstddef>

#include <pthread.h>

#include "server/GuestDeviceIds.h"
#include "server/RequestLedger.h"
#include "server/SchemaMigrations.h"
#include "server/online/OnlineSchema.h"
#include "server/economy/EconomySchema.h"
#include "server/SpinWait.h"
#include "server/SqliteError.h"

namespace Kestrune::Server {

namespace {

// Bounded so that one batch cannot hold the write lock for long.
constexpr size_t MaxBatch = 512;
// The longest a commit waits for the writers of the one before it to come back.
constexpr std::chrono::steady_clock::duration MaxGather = std::chrono::milliseconds(2);
// Waits longer than these are slept: a wake-up costs little beside them.
constexpr std::chrono::steady_clock::duration MaxAnswerSpin = std::chrono::milliseconds(1);
// How long an idle writer looks for the next write before it sleeps.
constexpr std::chrono::steady_clock::duration IdleSpin = std::chrono::microseconds(200);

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
)SQL",
    EconomySchema::Step("INTEGER"),
    RequestLedger::SchemaStep("INTEGER") + GuestDeviceIds::SchemaStep("sha256_hex(subject)"),
    OnlineSchema::Step("INTEGER")};

}  // namespace

// Lives on the requesting thread's stack until the writer has set `done` (under the queue's
// mutex, and last: the writer touches nothing of it afterwards): no heap for the hand-off.
struct SqliteDatabase::PendingWrite {
    Work work;
    std::exception_ptr error;
    uint64_t commit = 0;  // which commit answers it; the writer may move it to the next one
    std::atomic<bool> done{false};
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
    using Clock = std::chrono::steady_clock;
    PendingWrite pending;
    pending.work = std::move(work);
    {
        std::lock_guard lock(m_QueueMutex);
        if (m_Stopping) throw SqliteError("database is closing");
        pending.commit = m_OpenCommit;
        m_Queue.push_back(&pending);
        m_Queued.store(m_Queue.size(), std::memory_order_release);
        // A writer that is awake finds the write by itself.
        if (m_WriterAsleep) {
            m_WriterAsleep = false;
            m_QueueChanged.notify_one();
        }
    }
    const auto spin = Clock::duration(m_AnswerSpin.load(std::memory_order_relaxed));
    if (!SpinWait::Until(Clock::now() + spin, [&] { return pending.done.load(std::memory_order_acquire); })) {
        std::unique_lock lock(m_QueueMutex);
        ++m_Sleepers;
        while (!pending.done.load(std::memory_order_acquire)) m_Answered[pending.commit & 1].wait(lock);
        --m_Sleepers;
    }
    if (pending.error) std::rethrow_exception(pending.error);
}

void SqliteDatabase::WriterLoop() {
    using Clock = std::chrono::steady_clock;
    // Named for profilers and debuggers.
    ::pthread_setname_np(::pthread_self(), "sqlite-writer");
    SqliteConnection& db = *m_Writer;
    // Prepared once and reused for every batch and every request.
    SqlStatement& begin = db.Prepare("BEGIN IMMEDIATE");
    SqlStatement& commit = db.Prepare("COMMIT");
    SqlStatement& rollback = db.Prepare("ROLLBACK");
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
    auto anyQueued = [this] { return m_Queued.load(std::memory_order_acquire) > 0; };
    for (;;) {
        if (!SpinWait::Until(Clock::now() + IdleSpin, anyQueued)) {
            std::unique_lock lock(m_QueueMutex);
            m_WriterAsleep = true;
            m_QueueChanged.wait(lock, [this] { return m_Stopping || !m_Queue.empty(); });
            m_WriterAsleep = false;
            if (m_Queue.empty()) return;  // stopping, nothing left
        }
        const auto cycleStart = Clock::now();
        const auto gatherUntil = Clock::now() + std::min<Clock::duration>(lastSync, MaxGather);
        batch.clear();
        uint64_t number = 0;
        std::exception_ptr batchError;
        bool begun = false;
        // Writes run straight in the batch's transaction: a savepoint each costs more than most
        // writes. The first one refused undoes the batch, which then runs again from its start
        // with a savepoint for each write, so that only the refused ones are undone. Every write
        // may be run again, and the others find the same rows the second time.
        bool guarded = false;
        size_t ran = 0;
        auto runNext = [&] {
            PendingWrite& pending = *batch[ran];
            if (guarded) return runInSavepoint(pending);
            try {
                pending.work(db);
            } catch (...) {
                try {
                    rollback.Run();
                } catch (...) {
                    // A failed statement may already have ended the transaction.
                }
                begun = false;
                begin.Run();
                begun = true;
                guarded = true;
                for (size_t i = 0; i <= ran; ++i) {
                    batch[i]->error = nullptr;
                    runInSavepoint(*batch[i]);
                }
            }
        };
        try {
            for (bool closed = false; !closed;) {
                arrived.clear();
                // The writes of the commit just answered are on their way back: look for them
                // rather than sleep, their clients answer within microseconds (and sleep when
                // too many threads spin already).
                const bool spun = !batch.empty() && SpinWait::Until(gatherUntil, anyQueued);
                {
                    std::unique_lock lock(m_QueueMutex);
                    if (!batch.empty() && !spun) {
                        m_WriterAsleep = true;
                        m_QueueChanged.wait_until(lock, gatherUntil, [this] { return m_Stopping || !m_Queue.empty(); });
                        m_WriterAsleep = false;
                    }
                    if (batch.empty()) number = m_OpenCommit;
                    arrived.swap(m_Queue);
                    const size_t room = MaxBatch - batch.size();
                    if (arrived.size() > room) {
                        // The oldest go first; the others wait for the next commit, in order.
                        m_Queue.assign(arrived.begin() + static_cast<std::ptrdiff_t>(room), arrived.end());
                        arrived.resize(room);
                    }
                    m_Queued.store(m_Queue.size(), std::memory_order_release);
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
                for (; ran < batch.size(); ++ran) runNext();
            }
            const auto syncStart = Clock::now();
            commit.Run();
            const auto synced = Clock::now();
            lastSync = synced - syncStart;
            const auto turn = synced - cycleStart;
            m_AnswerSpin.store(turn < MaxAnswerSpin ? (2 * turn).count() : 0, std::memory_order_relaxed);
        } catch (...) {
            batchError = std::current_exception();
            if (begun) {
                try {
                    rollback.Run();
                } catch (...) {
                    // The failed statement may already have ended the transaction.
                }
            }
        }
        bool sleepers = false;
        {
            std::lock_guard lock(m_QueueMutex);
            for (PendingWrite* pending : batch) {
                // Nothing of a failed batch reached the disk, so no request of it may be acknowledged.
                if (batchError) pending->error = batchError;
                pending->done.store(true, std::memory_order_release);
            }
            expected = std::min(m_Queue.size() + batch.size(), MaxBatch);
            sleepers = m_Sleepers > 0;
        }
        if (sleepers) m_Answered[number & 1].notify_all();
    }
}

}  // namespace Kestrune::Server
