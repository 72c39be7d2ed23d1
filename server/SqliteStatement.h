#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Kestrune::Server {

// One prepared statement. Values only ever reach SQL through Bind, never through the text.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binds the arguments to ?1, ?2, ... after resetting the statement.
    template <class... Args>
    SqliteStatement& Bind(const Args&... args) {
        Reset();
        int index = 1;
        (BindOne(index++, args), ...);
        return *this;
    }

    // Advances to the next row; false when done.
    bool Step();
    // Runs to completion (for statements without rows).
    void Run();

    int64_t Int(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;
    std::optional<int64_t> OptionalInt(int column) const;

    void Reset();

private:
    void BindOne(int index, int64_t value);
    void BindOne(int index, int value) { BindOne(index, static_cast<int64_t>(value)); }
    void BindOne(int index, bool value) { BindOne(index, static_cast<int64_t>(value ? 1 : 0)); }
    void BindOne(int index, std::string_view value);
    void BindOne(int index, const std::string& value) { BindOne(index, std::string_view(value)); }
    void BindOne(int index, const char* value) { BindOne(index, std::string_view(value)); }
    void BindOne(int index, std::nullopt_t);
    void BindOne(int index, const std::optional<int64_t>& value);

    sqlite3* m_Db;
    sqlite3_stmt* m_Stmt = nullptr;
};

}  // namespace Kestrune::Server
