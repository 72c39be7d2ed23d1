#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/PostgresStatement.h"
#include "server/SqlConnection.h"

struct pg_conn;

namespace Kestrune::Server {

// One libpq connection with its prepared statements. Used by one thread at a time.
class PostgresConnection : public SqlConnection {
public:
    // `uri`: postgresql://[user[:password]@][host][:port][/dbname][?param=value...]; what it
    // leaves out comes from the PG* environment variables. Throws PostgresError.
    explicit PostgresConnection(const std::string& uri);
    ~PostgresConnection() override;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    PostgresStatement& Prepare(std::string_view sql) override;
    // Several statements may be given at once.
    void Execute(const std::string& sql) override;
    // The server went away (killed, restarted, network): this connection is of no further use.
    bool IsBroken() const;

private:
    pg_conn* m_Connection = nullptr;
    std::unordered_map<std::string, std::unique_ptr<PostgresStatement>> m_Statements;
};

}  // namespace Kestrune::Server
