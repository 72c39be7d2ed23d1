#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/SqliteStatement.h"

struct sqlite3;

namespace Kestrune::Server {

// One SQLite connection with its cache of prepared statements. Used by one thread at a time.
class SqliteConnection {
public:
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // The cached statement for this SQL text, reset and ready to bind.
    SqliteStatement& Prepare(std::string_view sql);
    // Runs SQL without parameters (schema, pragmas, transaction control).
    void Execute(const std::string& sql);
    int Changes() const;

private:
    sqlite3* m_Db = nullptr;
    std::unordered_map<std::string, std::unique_ptr<SqliteStatement>> m_Statements;
};

}  // namespace Kestrune::Server
