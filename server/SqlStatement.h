#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kestrune::Server {

// One prepared statement of either store. Values only ever reach SQL through Bind, never through
// the text. Parameters are written ?1, ?2, ... in every store's SQL.
class SqlStatement {
public:
    virtual ~SqlStatement() = default;

    // Binds the arguments to ?1, ?2, ... after resetting the statement.
    template <class... Args>
    SqlStatement& Bind(const Args&... args) {
        Reset();
        int index = 1;
        (BindOne(index++, args), ...);
        return *this;
    }

    // Advances to the next row; false when done.
    virtual bool Step() = 0;
    // Runs to completion (for statements without rows). A store may send it later, with the
    // next statement or the commit, so a failure of it can come from either of those.
    virtual void Run();

    virtual int64_t Int(int column) const = 0;
    virtual std::string Text(int column) const = 0;
    virtual bool IsNull(int column) const = 0;
    std::optional<int64_t> OptionalInt(int column) const;

    virtual void Reset() = 0;

protected:
    virtual void BindInt(int index, int64_t value) = 0;
    virtual void BindText(int index, std::string_view value) = 0;
    virtual void BindNull(int index) = 0;

private:
    void BindOne(int index, int64_t value) { BindInt(index, value); }
    void BindOne(int index, int value) { BindInt(index, value); }
    void BindOne(int index, bool value) { BindInt(index, value ? 1 : 0); }
    void BindOne(int index, std::string_view value) { BindText(index, value); }
    void BindOne(int index, const std::string& value) { BindText(index, value); }
    void BindOne(int index, const char* value) { BindText(index, value); }
    void BindOne(int index, std::nullopt_t) { BindNull(index); }
    void BindOne(int index, const std::optional<int64_t>& value) {
        if (value) {
            BindInt(index, *value);
        } else {
            BindNull(index);
        }
    }
};

}  // namespace Kestrune::Server
