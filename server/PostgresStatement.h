#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/SqlStatement.h"

struct pg_result;

namespace Kestrune::Server {

class PostgresConnection;

// One statement prepared on a PostgreSQL connection. Values travel as text parameters, typed by
// the server from where they are used; the rows come back whole when it is first stepped. Run
// only queues it on its connection, to be sent with the next statement that is waited for.
class PostgresStatement : public SqlStatement {
public:
    PostgresStatement(PostgresConnection& connection, std::string name, std::string_view sql);
    ~PostgresStatement() override;
    PostgresStatement(const PostgresStatement&) = delete;
    PostgresStatement& operator=(const PostgresStatement&) = delete;

    bool Step() override;
    void Run() override;
    int64_t Int(int column) const override;
    std::string Text(int column) const override;
    bool IsNull(int column) const override;
    void Reset() override;

    // ?1, ?2, ... outside quotes as PostgreSQL's $1, $2, ...
    static std::string TranslateParameters(std::string_view sql);

protected:
    void BindInt(int index, int64_t value) override;
    void BindText(int index, std::string_view value) override;
    void BindNull(int index) override;

private:
    void Set(int index, std::optional<std::string> value);

    PostgresConnection& m_Connection;
    std::string m_Name;
    std::vector<std::optional<std::string>> m_Values;
    pg_result* m_Result = nullptr;
    int m_Row = -1;
};

}  // namespace Kestrune::Server
