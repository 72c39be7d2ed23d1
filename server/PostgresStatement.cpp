/*
 * Runs one prepared statement through libpq, from placeholder translation to reading columns.
 * Bound values collect in m_Values until Step fetches with them or Run queues them. Step then
 * keeps the result and the row index here, and fetches only while no result is held, so a stepped
 * statement must be Reset before it is bound and run anew.
 */
#include "server/PostgresStatement.h"

#include <libpq-fe.h>

#include <cstdlib>

#include "server/PostgresConnection.h"
#include "server/PostgresError.h"

namespace Kestrune::Server {

std::string PostgresStatement::TranslateParameters(std::string_view sql) {
    std::string out;
    out.reserve(sql.size());
    char quote = 0;
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '?' && i + 1 < sql.size() && sql[i + 1] >= '0' && sql[i + 1] <= '9') {
            // Only the question mark is swapped and the digits follow on later turns, so "a = ?12"
            // becomes "a = $12". A doubled quote inside a literal closes and reopens it, which
            // leaves the state right.
            out += '$';
            continue;
        }
        out += c;
    }
    return out;
}

PostgresStatement::PostgresStatement(PostgresConnection& connection, std::string name, std::string_view sql)
    : m_Connection(connection), m_Name(std::move(name)) {
    const std::string text = TranslateParameters(sql);
    PGresult* result = PQprepare(m_Connection.Handle(), m_Name.c_str(), text.c_str(), 0, nullptr);
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!ok) {
        // The error reads its text from the result, so it must be built before PQclear frees it.
        PostgresError error(result, "prepare");
        PQclear(result);
        throw error;
    }
    PQclear(result);
}

PostgresStatement::~PostgresStatement() { PQclear(m_Result); }

bool PostgresStatement::Step() {
    if (!m_Result) {
        try {
            m_Result = m_Connection.Fetch(m_Name, m_Values);
        } catch (...) {
            Reset();
            throw;
        }
        m_Row = -1;
    }
    ++m_Row;
    return m_Row < PQntuples(m_Result);
}

void PostgresStatement::Run() {
    m_Connection.Queue(m_Name, std::move(m_Values));
    Reset();
}

int64_t PostgresStatement::Int(int column) const {
    // SQL NULL reads as empty text and so as 0; IsNull tells the two apart.
    return std::strtoll(PQgetvalue(m_Result, m_Row, column), nullptr, 10);
}

std::string PostgresStatement::Text(int column) const {
    return std::string(PQgetvalue(m_Result, m_Row, column), static_cast<size_t>(PQgetlength(m_Result, m_Row, column)));
}

bool PostgresStatement::IsNull(int column) const { return PQgetisnull(m_Result, m_Row, column) == 1; }

void PostgresStatement::Reset() {
    PQclear(m_Result);
    m_Result = nullptr;
    m_Row = -1;
    m_Values.clear();
}

void PostgresStatement::Set(int index, std::optional<std::string> value) {
    const size_t slot = static_cast<size_t>(index - 1);
    // Indexes start at 1. Binding ?3 first grows the list to three slots, and the two skipped ones
    // hold nullopt, just as BindNull would leave them.
    if (m_Values.size() <= slot) m_Values.resize(slot + 1);
    m_Values[slot] = std::move(value);
}

void PostgresStatement::BindInt(int index, int64_t value) { Set(index, std::to_string(value)); }

void PostgresStatement::BindText(int index, std::string_view value) { Set(index, std::string(value)); }

void PostgresStatement::BindNull(int index) { Set(index, std::nullopt); }

}  // namespace Kestrune::Server
