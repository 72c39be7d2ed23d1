/*
 * Turns a failed libpq result into an exception carrying a readable message and the SQLSTATE by
 * which callers decide whether a transaction may run again.
 */
#include "server/PostgresError.h"

#include <libpq-fe.h>

namespace Kestrune::Server {

namespace {

std::string Trimmed(const char* text) {
    // libpq returns null for a field the result lacks, which becomes empty text here.
    std::string out = text ? text : "";
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

}  // namespace

PostgresError::PostgresError(const std::string& message, std::string sqlState)
    : std::runtime_error(message), m_SqlState(std::move(sqlState)) {}

PostgresError::PostgresError(const pg_result* result, const std::string& what)
    : std::runtime_error("postgresql " + what + ": " + Trimmed(PQresultErrorMessage(result))),
      m_SqlState(Trimmed(PQresultErrorField(result, PG_DIAG_SQLSTATE))) {}

}  // namespace Kestrune::Server
