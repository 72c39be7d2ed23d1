#include "server/SqliteConnection.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "server/Crypto.h"
#include "server/SqliteError.h"

namespace Kestrune::Server {

namespace {

// SQLite keeps memory statistics behind one process-wide mutex that every allocation of every
// connection takes; nothing here reads them, and with readers on several threads beside the
// writer that mutex is where they queue. This must come before SQLite's first use, so it is
// made when the first connection opens (a later call changes nothing and is harmless).
void ConfigureSqliteOnce() {
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
}

// sha256_hex(text): the schema steps hash stored secrets with it, as Crypto does.
void Sha256Hex(sqlite3_context* context, int, sqlite3_value** values) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    if (!text) return sqlite3_result_null(context);
    const std::string hex = Crypto::Sha256Hex(std::string(text, static_cast<size_t>(sqlite3_value_bytes(values[0]))));
    sqlite3_result_text(context, hex.c_str(), static_cast<int>(hex.size()), SQLITE_TRANSIENT);
}

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path) {
    ConfigureSqliteOnce();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &m_Db, flags, nullptr) != SQLITE_OK) {
        SqliteError error(m_Db, "open " + path);
        sqlite3_close(m_Db);
        m_Db = nullptr;
        throw error;
    }
    sqlite3_extended_result_codes(m_Db, 1);
    sqlite3_busy_timeout(m_Db, 5000);
    // Switching a fresh file to WAL needs the file to itself; two servers opening it together can
    // each hold what the other waits for, and SQLite then answers "locked" at once instead of
    // waiting. Try again for as long as the busy timeout would have waited.
    for (int attempt = 0;; ++attempt) {
        const int rc = sqlite3_exec(m_Db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) break;
        if ((rc & 0xff) != SQLITE_BUSY || attempt >= 500) {
            SqliteError error(m_Db, "set the journal mode of " + path);
            sqlite3_close(m_Db);
            m_Db = nullptr;
            throw error;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // FULL: under WAL every commit syncs the log before we acknowledge the request.
    Execute("PRAGMA synchronous=FULL");
    Execute("PRAGMA foreign_keys=ON");
    // A statement's undo pages then live in small pieces of memory. Otherwise they take 64 KiB
    // blocks, which the allocator hands back to the system after every statement (a call that
    // stops every other thread of the process for a moment).
    Execute("PRAGMA temp_store=MEMORY");
    sqlite3_create_function_v2(m_Db, "sha256_hex", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &Sha256Hex,
                               nullptr, nullptr, nullptr);
}

SqliteConnection::~SqliteConnection() {
    m_Statements.clear();
    sqlite3_close(m_Db);
}

SqliteStatement& SqliteConnection::Prepare(std::string_view sql) {
    auto it = m_Statements.find(sql);
    if (it == m_Statements.end()) {
        it = m_Statements.emplace(std::string(sql), std::make_unique<SqliteStatement>(m_Db, sql)).first;
    }
    it->second->Reset();
    return *it->second;
}

void SqliteConnection::Execute(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_Db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw SqliteError("sqlite exec: " + text);
    }
}

}  // namespace Kestrune::Server
