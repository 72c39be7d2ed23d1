/*
 * Runs SQL over one libpq connection and saves round trips by sending several commands in one
 * pipeline. Begin and Queue only record work; Exchange puts the recorded BEGIN first, then the
 * queue, then an optional command whose rows are wanted, and reads the answers in that same order.
 * m_InTransaction turns true only when a BEGIN is really sent, which is how the commit and
 * rollback paths know whether the server has anything to end. The answer left behind by
 * CommitUnwaited has to be read before the connection sends again.
 */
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
        // The destructor does not run when a constructor throws, so the handle is closed here,
        // after its error text was copied.
        PQfinish(m_Connection);
        m_Connection = nullptr;
        throw PostgresError("postgresql connect: " + message, "");
    }
    // Quiet: the notices of CREATE ... IF NOT EXISTS are no news.
    PQsetNoticeProcessor(m_Connection, [](void*, const char*) {}, nullptr);
}

PostgresConnection::~PostgresConnection() {
    // The statements refer to this connection, so they go while its handle is still open.
    m_Statements.clear();
    PQfinish(m_Connection);
}

PostgresStatement& PostgresConnection::Prepare(std::string_view sql) {
    auto it = m_Statements.find(std::string(sql));
    if (it == m_Statements.end()) {
        // Preparing is not part of the transaction, so it may overtake what is queued.
        ReadUnwaited();
        // Names run k1, k2 and so on; entries leave the map only in the destructor, so no name is
        // given to two statements.
        std::string name = "k" + std::to_string(m_Statements.size() + 1);
        auto statement = std::make_unique<PostgresStatement>(*this, name, sql);
        it = m_Statements.emplace(std::string(sql), std::move(statement)).first;
    }
    // Callers with the same SQL text share one statement object, so preparing it again resets what
    // an earlier caller still holds.
    it->second->Reset();
    return *it->second;
}

void PostgresConnection::Execute(const std::string& sql) {
    // A BEGIN still pending counts too, or the SQL would run outside its transaction.
    if (!m_Queue.empty() || !m_PendingBegin.empty()) Exchange(nullptr);
    ReadUnwaited();
    PGresult* result = PQexec(m_Connection, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        PostgresError error(result, "exec");
        PQclear(result);
        throw error;
    }
    PQclear(result);
}

void PostgresConnection::Begin(std::string begin) {
    m_PendingBegin = std::move(begin);
    m_Queue.clear();
}

void PostgresConnection::Commit() {
    if (!m_InTransaction && m_Queue.empty()) {
        m_PendingBegin.clear();  // nothing was asked: there is nothing to commit
        return;
    }
    // With a pending BEGIN and two queued statements, one exchange carries four commands. If one
    // fails, COMMIT is skipped and m_InTransaction stays true, so RollBack still has a transaction
    // to end.
    m_Queue.push_back({"COMMIT", false, {}});
    Exchange(nullptr);
    m_InTransaction = false;
}

void PostgresConnection::CommitUnwaited() {
    if (!m_Queue.empty()) Flush();
    // A BEGIN still pending here had no statement to travel with, so it is dropped unsent.
    m_PendingBegin.clear();
    if (!m_InTransaction) return;
    m_InTransaction = false;
    if (PQsendQuery(m_Connection, "COMMIT") != 1) {
        m_Failed = true;
        return;
    }
    m_Unwaited = true;
}

void PostgresConnection::Flush() {
    if (!m_Queue.empty()) Exchange(nullptr);
    ReadUnwaited();
}

void PostgresConnection::RollBack() {
    m_Queue.clear();
    m_PendingBegin.clear();
    // If BEGIN never went out, emptying the queue is the whole rollback.
    if (!m_InTransaction) return;
    m_InTransaction = false;
    if (IsBroken()) return;
    try {
        ReadUnwaited();
        Execute("ROLLBACK");
    } catch (...) {
        m_Failed = true;
    }
}

bool PostgresConnection::IsBroken() const { return m_Failed || PQstatus(m_Connection) != CONNECTION_OK; }

pg_result* PostgresConnection::Fetch(const std::string& name, const std::vector<std::optional<std::string>>& values) {
    Command command{name, true, values};
    return Exchange(&command);
}

void PostgresConnection::Queue(const std::string& name, std::vector<std::optional<std::string>> values) {
    m_Queue.push_back({name, true, std::move(values)});
}

void PostgresConnection::Fail(const std::string& what) {
    m_Failed = true;
    std::string message = PQerrorMessage(m_Connection);
    while (!message.empty() && message.back() == '\n') message.pop_back();
    throw PostgresError("postgresql " + what + ": " + message, "");
}

void PostgresConnection::ReadUnwaited() {
    if (!m_Unwaited) return;
    m_Unwaited = false;
    // A read's commit: its outcome changes nothing. A connection lost meanwhile shows next.
    while (PGresult* result = PQgetResult(m_Connection)) PQclear(result);
}

void PostgresConnection::Send(const Command& command) {
    int sent = 0;
    if (command.Prepared) {
        std::vector<const char*> values;
        values.reserve(command.Values.size());
        // These pointers borrow from the command, which must outlive the send call; a missing
        // value becomes a null pointer, which is SQL NULL.
        for (const auto& value : command.Values) values.push_back(value ? value->c_str() : nullptr);
        sent = PQsendQueryPrepared(m_Connection, command.Text.c_str(), static_cast<int>(values.size()), values.data(),
                                   nullptr, nullptr, 0);
    } else {
        // Pipeline mode does not allow PQsendQuery. This call takes a single SQL statement, so the
        // text given to Begin must be just one.
        sent = PQsendQueryParams(m_Connection, command.Text.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    }
    if (sent != 1) Fail("send");
}

pg_result* PostgresConnection::Exchange(const Command* last) {
    ReadUnwaited();
    if (m_Failed) throw PostgresError("postgresql: the connection was given up", "");
    // The queue is emptied before anything is sent, so a failed exchange is never repeated by the
    // next one.
    std::vector<Command> queued = std::move(m_Queue);
    m_Queue.clear();
    if (!m_PendingBegin.empty()) {
        queued.insert(queued.begin(), Command{std::move(m_PendingBegin), false, {}});
        m_PendingBegin.clear();
        m_InTransaction = true;
    }
    if (PQenterPipelineMode(m_Connection) != 1) Fail("pipeline");
    for (const Command& command : queued) Send(command);
    if (last) Send(*last);
    if (PQpipelineSync(m_Connection) != 1) Fail("send");

    // Each command answers with one result and a null; after a failure the rest are skipped.
    const size_t answers = queued.size() + (last ? 1 : 0);
    std::optional<PostgresError> failure;
    PGresult* wanted = nullptr;
    for (size_t i = 0; i < answers; ++i) {
        PGresult* result = PQgetResult(m_Connection);
        if (!result) {
            PQclear(wanted);
            Fail("step");
        }
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            // Only the answer to `last` is kept: with two queued commands and a `last`, that is i
            // = 2 of 3.
            if (last && i + 1 == answers) {
                wanted = result;
                result = nullptr;
            }
        } else if (status != PGRES_PIPELINE_ABORTED && !failure) {
            failure.emplace(result, "step");
        }
        PQclear(result);
        while (PGresult* extra = PQgetResult(m_Connection)) PQclear(extra);
    }
    // The sync point answers with one result of its own, without a null after it.
    PGresult* sync = PQgetResult(m_Connection);
    const bool synced = sync && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
    PQclear(sync);
    if (!synced || PQexitPipelineMode(m_Connection) != 1) {
        PQclear(wanted);
        // A statement's own error says more than the broken pipeline, so it is thrown first.
        if (failure) {
            m_Failed = true;
            throw *failure;
        }
        Fail("step");
    }
    // The pipeline ended in order, so the connection stays usable once the transaction is rolled
    // back.
    if (failure) {
        PQclear(wanted);
        throw *failure;
    }
    return wanted;
}

}  // namespace Kestrune::Server
