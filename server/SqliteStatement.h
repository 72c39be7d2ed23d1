/*
 * Declares an SqlStatement that runs on SQLite. It owns the compiled statement but only borrows
 * the connection, which must stay open until the statement is destroyed. SQLite counts result
 * columns from 0 and bound parameters from 1.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "server/SqlStatement.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Kestrune::Server {

// One prepared SQLite statement.
class SqliteStatement : public SqlStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement() override;
    // Two copies would finalize the same sqlite3_stmt twice.
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool Step() override;
    int64_t Int(int column) const override;
    std::string Text(int column) const override;
    bool IsNull(int column) const override;
    void Reset() override;

protected:
    void BindInt(int index, int64_t value) override;
    void BindText(int index, std::string_view value) override;
    void BindNull(int index) override;

private:
    sqlite3* m_Db;
    sqlite3_stmt* m_Stmt = nullptr;
};

}  // namespace Kestrune::Server
