#pragma once
#include <stdexcept>
#include <string>

struct pg_result;

namespace Kestrune::Server {

// A PostgreSQL failure with its SQLSTATE (empty when the connection itself failed); answered as an
// internal error and never shown with request data.
class PostgresError : public std::runtime_error {
public:
    PostgresError(const std::string& message, std::string sqlState);
    // From a failed result; the message is libpq's.
    PostgresError(const pg_result* result, const std::string& what);

    const std::string& SqlState() const { return m_SqlState; }
    // Another transaction got in the way: running the whole transaction again is safe.
    bool IsConflict() const { return m_SqlState == "40001" || m_SqlState == "40P01"; }

private:
    std::string m_SqlState;
};

}  // namespace Kestrune::Server
