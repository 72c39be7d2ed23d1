/*
 * Wraps one sqlite3_stmt from compilation to release. A caller binds values, calls Step until it
 * returns false and reads columns while it returns true; Reset makes the same compiled statement
 * ready for new values. Failures in preparing, stepping and binding are thrown as SqliteError.
 */
#include "server/SqliteStatement.h"

#include <sqlite3.h>

#include "server/SqliteError.h"

namespace Kestrune::Server {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : m_Db(db) {
    int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                SQLITE_PREPARE_PERSISTENT, &m_Stmt, nullptr);
    if (rc != SQLITE_OK) throw SqliteError(db, "prepare");
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_Stmt); }

bool SqliteStatement::Step() {
    int rc = sqlite3_step(m_Stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The error is built before the reset, since a further call on the connection may change the
    // message that sqlite3_errmsg gives.
    SqliteError error(m_Db, "step");
    sqlite3_reset(m_Stmt);
    throw error;
}

int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(m_Stmt, column); }

std::string SqliteStatement::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(m_Stmt, column);
    // The byte count is asked for after the text, so it measures the UTF-8 form just produced. A
    // NULL column gives "", which only IsNull tells apart from an empty text.
    int size = sqlite3_column_bytes(m_Stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : "";
}

bool SqliteStatement::IsNull(int column) const {
    return sqlite3_column_type(m_Stmt, column) == SQLITE_NULL;
}

void SqliteStatement::Reset() {
    sqlite3_reset(m_Stmt);
    // sqlite3_reset keeps the bound values; clearing them turns parameters that are not bound
    // again into NULL.
    sqlite3_clear_bindings(m_Stmt);
}

void SqliteStatement::BindInt(int index, int64_t value) {
    if (sqlite3_bind_int64(m_Stmt, index, value) != SQLITE_OK) throw SqliteError(m_Db, "bind");
}

void SqliteStatement::BindText(int index, std::string_view value) {
    if (sqlite3_bind_text(m_Stmt, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        throw SqliteError(m_Db, "bind");
    }
}

void SqliteStatement::BindNull(int index) {
    if (sqlite3_bind_null(m_Stmt, index) != SQLITE_OK) throw SqliteError(m_Db, "bind");
}

}  // namespace Kestrune::Server
