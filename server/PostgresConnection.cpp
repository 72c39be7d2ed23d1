#include "server/PostgresConnection.h"

#include <libpq-fe.h>

#include "server/PostgresError.h"

namespace Kestrune::Server {

PostgresConnection::PostgresConnection(const std::string& uri) {
    // Earlier keywords are the defaults; the URI (expanded from dbname) overrides them.
    const char* keywords[] = {"connect_timeout", "fallback_application_name", "dbname", nullptr};
    const char* values[] = {"10", "kestrune-server", uri.c_str(), nullptr};
    m_Connection = PQconnectdbParams(keywords, values, 1);
    if (!m_Connection || PQstatus(m_Connection) != CONNECTION_OK) {
        std::string message = m_Connection ? PQerrorMessage(m_Connection) : "out of memory";
        while (!message.empty() && message.back() == '\n') message.pop_back();
        PQfinish(m_Connection);
        m_Connection = nullptr;
        throw PostgresError("postgresql connect: " + message, "");
    }
    // Quiet: the notices of CREATE ... IF NOT EXISTS are no news.
    PQsetNoticeProcessor(m_Connection, [](void*, const char*) {}, nullptr);
}

PostgresConnection::~PostgresConnection() {
    m_Statements.clear();
    PQfinish(m_Connection);
}

PostgresStatement& PostgresConnection::Prepare(std::string_view sql) {
    auto it = m_Statements.find(std::string(sql));
    if (it == m_Statements.end()) {
        std::string name = "k" + std::to_string(m_Statements.size() + 1);
        auto statement = std::make_unique<PostgresStatement>(m_Connection, name, sql);
        it = m_Statements.emplace(std::string(sql), std::move(statement)).first;
    }
    it->second->Reset();
    return *it->second;
}

void PostgresConnection::Execute(const std::string& sql) {
    PGresult* result = PQexec(m_Connection, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        PostgresError error(result, "exec");
        PQclear(result);
        throw error;
    }
    PQclear(result);
}

bool PostgresConnection::IsBroken() const { return PQstatus(m_Connection) != CONNECTION_OK; }

}  // namespace Kestrune::Server
