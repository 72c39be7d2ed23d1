#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/PostgresStatement.h"
#include "server/SqlConnection.h"

struct pg_conn;
struct pg_result;

namespace Kestrune::Server {

// One libpq connection with its prepared statements. Used by one thread at a time.
//
// Every wait for PostgreSQL costs both sides a wake-up, so statements whose answer nobody reads
// travel together: the BEGIN of a transaction goes with its first statement, statements run
// without rows (SqlStatement::Run) go with the next one whose rows are read or with the COMMIT.
// A failure among them is thrown by the exchange that carried them, before anything after them
// ran (PostgreSQL skips the rest of such an exchange).
class PostgresConnection : public SqlConnection {
public:
    // `uri`: postgresql://[user[:password]@][host][:port][/dbname][?param=value...]; what it
    // leaves out comes from the PG* environment variables. Throws PostgresError.
    explicit PostgresConnection(const std::string& uri);
    ~PostgresConnection() override;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    PostgresStatement& Prepare(std::string_view sql) override;
    // Several statements may be given at once. What is queued is sent first.
    void Execute(const std::string& sql) override;

    // Opens a transaction with `begin` ("BEGIN ..."); it is sent with the first statement.
    void Begin(std::string begin);
    // Sends what is queued and COMMIT together and returns once PostgreSQL answered the commit.
    void Commit();
    // Commits a transaction that changed nothing without waiting for the answer, which is read
    // on the next exchange: a read has nothing a failed commit could lose.
    void CommitUnwaited();
    // Sends what is queued and waits for it: throws the first failure among it.
    void Flush();
    // Drops what is queued and ends the transaction; never throws (a connection that fails
    // here counts as broken).
    void RollBack();
    // The server went away (killed, restarted, network) or the conversation with it went wrong:
    // this connection is of no further use.
    bool IsBroken() const;

    // For the statements: sends the queue and then this statement, and returns its result
    // (the caller clears it). Throws PostgresError.
    pg_result* Fetch(const std::string& name, const std::vector<std::optional<std::string>>& values);
    // For the statements: queues a statement whose rows nobody reads.
    void Queue(const std::string& name, std::vector<std::optional<std::string>> values);
    pg_conn* Handle() const { return m_Connection; }

private:
    struct Command {
        std::string Text;  // the statement's name when Prepared
        bool Prepared = false;
        std::vector<std::optional<std::string>> Values;
    };

    pg_result* Exchange(const Command* last);
    void Send(const Command& command);
    void ReadUnwaited();
    [[noreturn]] void Fail(const std::string& what);

    pg_conn* m_Connection = nullptr;
    std::unordered_map<std::string, std::unique_ptr<PostgresStatement>> m_Statements;
    std::string m_PendingBegin;
    bool m_InTransaction = false;
    std::vector<Command> m_Queue;
    bool m_Unwaited = false;  // a COMMIT went out whose answer is not read yet
    bool m_Failed = false;    // the protocol went wrong: never used again
};

}  // namespace Kestrune::Server
