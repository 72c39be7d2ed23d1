#include "server/PostgresDatabase.h"

#include <chrono>
#include <random>
#include <thread>

#include "server/PostgresError.h"
#include "server/GuestDeviceIds.h"
#include "server/RequestLedger.h"
#include "server/SchemaMigrations.h"
#include "server/online/OnlineSchema.h"
#include "server/economy/EconomySchema.h"

namespace Kestrune::Server {

namespace {

// The same tables as the SQLite store's, with 64-bit integers, and "rowid" kept as a column of its
// own where the order of insertion is listed.
const std::vector<std::string> Steps = {R"SQL(
CREATE TABLE IF NOT EXISTS players (
  id TEXT PRIMARY KEY,
  created_ms BIGINT NOT NULL,
  last_login_ms BIGINT,
  display_name TEXT,
  data_version BIGINT NOT NULL DEFAULT 0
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
  expires_ms BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS tickets_by_player ON tickets(player_id);
CREATE INDEX IF NOT EXISTS tickets_by_expiry ON tickets(expires_ms);
CREATE TABLE IF NOT EXISTS currencies (
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  code TEXT NOT NULL,
  balance BIGINT NOT NULL,
  PRIMARY KEY (player_id, code)
);
CREATE TABLE IF NOT EXISTS items (
  rowid BIGSERIAL NOT NULL,
  instance_id TEXT PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  item_id TEXT NOT NULL,
  item_class TEXT NOT NULL,
  remaining_uses BIGINT,
  unit_currency TEXT,
  unit_price BIGINT NOT NULL DEFAULT 0,
  purchased_ms BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS items_by_player ON items(player_id, item_id);
CREATE TABLE IF NOT EXISTS statistics (
  rowid BIGSERIAL NOT NULL,
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  value BIGINT NOT NULL,
  version BIGINT NOT NULL DEFAULT 0,
  PRIMARY KEY (player_id, name)
);
CREATE TABLE IF NOT EXISTS user_data (
  player_id TEXT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  permission TEXT NOT NULL,
  updated_ms BIGINT NOT NULL,
  PRIMARY KEY (player_id, key)
);
CREATE TABLE IF NOT EXISTS push_registrations (
  player_id TEXT PRIMARY KEY REFERENCES players(id) ON DELETE CASCADE,
  device_token TEXT NOT NULL,
  confirmation_message TEXT,
  registered_ms BIGINT NOT NULL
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
  expires_ms BIGINT NOT NULL
);
)SQL",
    EconomySchema::Step("BIGINT"),
    RequestLedger::SchemaStep("BIGINT") + "ALTER TABLE tickets ADD COLUMN IF NOT EXISTS rowid BIGSERIAL NOT NULL;\n" +
        GuestDeviceIds::SchemaStep("encode(sha256(convert_to(subject, 'UTF8')), 'hex')"),
    OnlineSchema::Step("BIGINT")};

// Any constant shared by every server of this game: the lock that lets one of them migrate.
constexpr const char* MigrationLock = "SELECT pg_advisory_xact_lock(7314159265)";

void BackOff(int attempt) {
    thread_local std::mt19937 random(std::random_device{}());
    const int ceilingUs = 100 << std::min(attempt, 6);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % static_cast<unsigned>(ceilingUs)));
}

}  // namespace

PostgresDatabase::PostgresDatabase(std::string uri, size_t connections, bool syncEveryCommit)
    : m_Uri(std::move(uri)), m_MaxConnections(connections == 0 ? 1 : connections), m_SyncEveryCommit(syncEveryCommit) {
    MigrateSchema();
}

PostgresDatabase::~PostgresDatabase() = default;

std::unique_ptr<PostgresConnection> PostgresDatabase::Connect() {
    auto connection = std::make_unique<PostgresConnection>(m_Uri);
    if (!m_SyncEveryCommit) connection->Execute("SET synchronous_commit = off");
    return connection;
}

void PostgresDatabase::MigrateSchema() {
    auto connection = Connect();
    connection->Begin("BEGIN");
    try {
        connection->Execute(MigrationLock);
        SchemaMigrations::Apply(*connection, Steps, "PostgreSQL");
        connection->Commit();
    } catch (...) {
        connection->RollBack();
        throw;
    }
    std::lock_guard lock(m_PoolMutex);
    m_Idle.push_back(std::move(connection));
    m_Open = 1;
}

std::unique_ptr<PostgresConnection> PostgresDatabase::Acquire() {
    {
        std::unique_lock lock(m_PoolMutex);
        m_PoolChanged.wait(lock, [this] { return !m_Idle.empty() || m_Open < m_MaxConnections; });
        if (!m_Idle.empty()) {
            auto connection = std::move(m_Idle.back());
            m_Idle.pop_back();
            return connection;
        }
        ++m_Open;
    }
    try {
        return Connect();
    } catch (...) {
        Release(nullptr);
        throw;
    }
}

void PostgresDatabase::Release(std::unique_ptr<PostgresConnection> connection) {
    {
        std::lock_guard lock(m_PoolMutex);
        if (connection && !connection->IsBroken()) {
            m_Idle.push_back(std::move(connection));
        } else {
            --m_Open;
            // The others idle were most likely cut off with it (PostgreSQL restarted): open new ones.
            if (connection) {
                m_Open -= m_Idle.size();
                m_Idle.clear();
            }
        }
    }
    m_PoolChanged.notify_one();
}

void PostgresDatabase::Run(const char* begin, const Work& work, Kind kind) {
    for (int attempt = 1;; ++attempt) {
        auto connection = Acquire();
        bool committing = false;
        try {
            connection->Begin(begin);
            try {
                work(*connection);
            } catch (const PostgresError&) {
                throw;
            } catch (...) {
                // A refusal: a statement queued before it may have failed, and then that failure
                // decides, as it would have, had it been waited for.
                connection->Flush();
                throw;
            }
            committing = true;
            if (kind == Kind::Read) {
                connection->CommitUnwaited();
            } else {
                connection->Commit();
            }
            Release(std::move(connection));
            return;
        } catch (const PostgresError& error) {
            connection->RollBack();
            const bool broken = connection->IsBroken();
            Release(std::move(connection));
            // Nothing of a transaction whose connection broke before its COMMIT went out is kept:
            // it is run again on a fresh one. One that broke during the commit may have been
            // committed, so that is reported as failed.
            if (broken && !committing && attempt < MaxAttempts) continue;
            if (IsRetried(error, kind) && attempt < MaxAttempts) {
                BackOff(attempt);
                continue;
            }
            throw;
        } catch (...) {
            connection->RollBack();
            Release(std::move(connection));
            throw;
        }
    }
}

bool PostgresDatabase::IsRetried(const PostgresError& error, Kind kind) {
    if (kind == Kind::Read) return false;
    if (error.IsConflict()) return true;
    // Under READ COMMITTED a row another transaction inserted meanwhile (unique_violation) or a
    // player deleted meanwhile (foreign_key_violation) shows as such a failure; run again, the
    // work sees that row, or refuses the ticket of the deleted player.
    return kind == Kind::StatementChecked && (error.SqlState() == "23505" || error.SqlState() == "23503");
}

void PostgresDatabase::Read(const Work& work) { Run("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", work, Kind::Read); }

void PostgresDatabase::Write(Work work) { Run("BEGIN ISOLATION LEVEL SERIALIZABLE", work, Kind::Serializable); }

void PostgresDatabase::WriteStatementChecked(Work work) {
    Run("BEGIN ISOLATION LEVEL READ COMMITTED", work, Kind::StatementChecked);
}

}  // namespace Kestrune::Server
