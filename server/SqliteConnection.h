#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/SqlConnection.h"
#include "server/SqliteStatement.h"

struct sqlite3;

namespace Kestrune::Server {

// One SQLite connection with its cache of prepared statements. Used by one thread at a time.
class SqliteConnection : public SqlConnection {
public:
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    SqliteStatement& Prepare(std::string_view sql) override;
    // Pragmas too.
    void Execute(const std::string& sql) override;

private:
    sqlite3* m_Db = nullptr;
    // Looked up by the SQL's view, so finding a cached statement builds no string.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::unique_ptr<SqliteStatement>, TextHash, std::equal_to<>> m_Statements;
};

}  // namespace Kestrune::Server
