/*
 * Builds the backend's parts in dependency order, binds the HTTP port, starts online play if
 * enabled, and then runs the HTTP loop on its own thread. A request passes the cross-origin and
 * header checks first, then goes to its route; refusals and escaped exceptions are shaped into the
 * same JSON error form at the end. The route handlers reach the parts through this object, so Stop
 * ends serving before it destroys what they use. Start and Stop share m_Running without a lock, so
 * one thread should own both calls.
 */
#include "server/BackendServer.h"

#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <nlohmann/json.hpp>
#include <regex>
#include <stdexcept>

#include "server/ApiError.h"
#include "server/ClientApi.h"
#include "server/CrossOrigin.h"
#include "server/Database.h"
#include "server/ErrorLog.h"
#include "server/ErrorReportRelay.h"
#include "server/HttpServer.h"
#include "server/ProviderSimulator.h"
#include "server/SessionTickets.h"
#include "server/TimeText.h"
#include "server/TitleData.h"
#include "server/WebRoot.h"
#include "server/online/OnlineServer.h"

namespace Kestrune::Server {

namespace {

constexpr const char* ReportPath = "/report/error";

void ReplyError(httplib::Response& res, const ApiError& error) {
    res.status = error.HttpStatus();
    res.set_content(error.ToReplyJson(), "application/json");
}

// Splits the byte into two hex digits: 13 has high half 0 and low half 13, giving "0x0D".
std::string ByteText(unsigned char c) {
    static const char* digits = "0123456789ABCDEF";
    return std::string("0x") + digits[c >> 4] + digits[c & 0x0F];
}

// Header names and values may hold visible characters, spaces and tabs only. cpp-httplib hands
// values on as C strings, so a NUL would otherwise cut one short unnoticed ("ticket\0junk"
// reads as "ticket").
std::optional<std::string> ControlByteIn(const httplib::Headers& headers) {
    // The byte is taken as unsigned so that values from 0x80 up pass; as negative chars they would
    // compare below 0x20 and be refused.
    auto control = [](unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; };
    for (const auto& [name, value] : headers) {
        for (unsigned char c : name) {
            if (control(c)) return "A header name holds the control character " + ByteText(c);
        }
        // The name has passed its own check by now, so the message can quote it; the value is not
        // quoted.
        for (unsigned char c : value) {
            if (control(c)) return "The " + name + " header holds the control character " + ByteText(c);
        }
    }
    return std::nullopt;
}

}  // namespace

// A caller may supply its own clock, as a test would; otherwise the system's is used. The parts
// built in Start are all handed this one.
BackendServer::BackendServer(ServerOptions options) : m_Options(std::move(options)) {
    if (!m_Options.NowMs) m_Options.NowMs = &TimeText::SystemNowMs;
}

BackendServer::~BackendServer() { Stop(); }

std::string BackendServer::Url() const {
    std::string host = m_Options.Host.find(':') != std::string::npos ? "[" + m_Options.Host + "]" : m_Options.Host;
    return "http://" + host + ":" + std::to_string(m_Port);
}

std::string BackendServer::OnlineUrl() const {
    if (m_OnlinePort == 0) return {};
    std::string host = m_Options.Host.find(':') != std::string::npos ? "[" + m_Options.Host + "]" : m_Options.Host;
    return "ws://" + host + ":" + std::to_string(m_OnlinePort) + "/online";
}

bool BackendServer::IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    in_addr address{};
    return ::inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

bool BackendServer::ServesProviderSimulator() const {
    switch (m_Options.ProviderSimulator) {
        case ServerOptions::Simulator::Always: return true;
        case ServerOptions::Simulator::Off: return false;
        case ServerOptions::Simulator::LoopbackOnly: break;
    }
    return IsLoopbackHost(m_Options.Host);
}

// Does nothing when already running. m_Running turns true only after the ports are open, so Stop
// after a failed Start returns at once.
void BackendServer::Start() {
    if (m_Running) return;
    std::string titleFile = m_Options.TitleFile.empty() ? TitleData::DefaultFile() : m_Options.TitleFile;
    m_Title = std::make_unique<TitleData>(TitleData::LoadFile(titleFile));
    try {
        m_Database = Database::Open(m_Options);
    } catch (const std::exception& error) {
        throw std::runtime_error("cannot open the database " + Database::DisplayLocation(m_Options.DatabasePath) + ": " + error.what());
    }
    m_Tickets = std::make_unique<SessionTickets>(m_Options.TicketLifetimeSeconds * 1000);
    m_Providers = std::make_unique<ProviderSimulator>(*m_Database, m_Options.NowMs);
    m_Api = std::make_unique<ClientApi>(*m_Database, *m_Title, *m_Tickets, m_Options.NowMs, ServesProviderSimulator(),
                                        m_Options.Economy);

    m_Http = std::make_unique<HttpServer>(m_Options);
    m_CrossOrigin = std::make_unique<CrossOrigin>(m_Options.AllowedOrigins);
    // An empty address is accepted and the relay is still built, since the report route calls it
    // either way.
    if (!m_Options.ErrorWebhookUrl.empty() && !ErrorReportRelay::IsValidAddress(m_Options.ErrorWebhookUrl))
        throw std::runtime_error("the error webhook address must be http(s)://HOST[:PORT]/PATH");
    m_Reports = std::make_unique<ErrorReportRelay>(m_Options.ErrorWebhookUrl, m_Options.NowMs);
    if (!m_Options.WebRoot.empty()) {
        std::error_code ec;
        // With the error code argument a path that cannot be examined yields false instead of
        // throwing, so it gets the message below too.
        if (!std::filesystem::is_directory(m_Options.WebRoot, ec))
            throw std::runtime_error("the web root " + m_Options.WebRoot + " is not a folder");
        m_WebRoot = std::make_unique<WebRoot>(m_Options.WebRoot);
    }
    // Routes go in before the loop starts, because httplib does not guard its handler tables
    // against requests being served.
    RegisterRoutes();

    // Both ways of binding end in one number: the port in use, or -1 on failure. Port 0 asks the
    // system for a free one.
    int port = m_Options.Port == 0 ? m_Http->bind_to_any_port(m_Options.Host)
                                   : (m_Http->bind_to_port(m_Options.Host, m_Options.Port) ? m_Options.Port : -1);
    // Parts are released before the ones they refer to: the API and the simulator hold the
    // database by reference, so it goes last.
    if (port <= 0) {
        m_Http.reset();
        m_Api.reset();
        m_Providers.reset();
        m_Tickets.reset();
        m_Database.reset();
        throw std::runtime_error("cannot listen on " + m_Options.Host + ":" + std::to_string(m_Options.Port));
    }
    // Comes after the HTTP bind, so a taken HTTP port fails before online play has started.
    if (m_Options.Online.Enabled) {
        m_Online = std::make_unique<OnlineServer>(m_Options.Online, m_Options.Host, *m_Database, *m_Title, *m_Tickets,
                                                  m_Options.Economy, m_Options.NowMs);
        try {
            m_OnlinePort = m_Online->Start();
        } catch (...) {
            m_Online.reset();
            m_Http.reset();
            m_Api.reset();
            m_Providers.reset();
            m_Tickets.reset();
            m_Database.reset();
            throw;
        }
    }
    m_Http->WidenBacklog();
    m_Http->StartServing();
    m_Port = port;
    m_Running = true;
    // The thread uses m_Http through this object, so it must be joined before m_Http is reset.
    m_ListenThread = std::thread([this] { m_Http->listen_after_bind(); });
    // A Stop that came before the loop runs would be missed by httplib and the join would hang.
    for (int i = 0; i < 5000 && !m_Http->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Safe to repeat: the destructor's call after an explicit Stop returns at once. HTTP ends first
// because its handlers call the API and the relay; online play follows, as it refers to the
// database and tickets released below.
void BackendServer::Stop() {
    if (!m_Running) return;
    m_Http->stop();
    if (m_ListenThread.joinable()) m_ListenThread.join();
    m_Http->StopServing();
    m_Http.reset();
    if (m_Online) m_Online->Stop();
    m_Online.reset();
    m_OnlinePort = 0;
    m_Reports.reset();
    m_Api.reset();
    m_Providers.reset();
    m_Tickets.reset();
    m_Database.reset();
    m_Running = false;
}

void BackendServer::RegisterRoutes() {
    m_Http->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // Runs before the header check so that anything it sets on the response is also there when
        // the request is refused.
        const bool preflight = m_CrossOrigin->Apply(req, res);
        if (auto problem = ControlByteIn(req.headers)) {
            ReplyError(res, ApiError(ApiErrorCode::InvalidRequest, *problem));
            return httplib::Server::HandlerResponse::Handled;
        }
        // Handled ends the request here, so a preflight never reaches a route.
        return preflight ? httplib::Server::HandlerResponse::Handled : httplib::Server::HandlerResponse::Unhandled;
    });
    m_Http->Post(R"(/Client/([A-Za-z0-9]+))", [this](const httplib::Request& req, httplib::Response& res) {
        // Two tickets are no ticket: which one would the request act as?
        if (size_t tickets = req.get_header_value_count("X-Authorization"); tickets > 1) {
            return ReplyError(res, ApiError(ApiErrorCode::InvalidRequest, "Send one X-Authorization header, not " +
                                                                              std::to_string(tickets)));
        }
        if (size_t ids = req.get_header_value_count("X-Request-Id"); ids > 1) {
            return ReplyError(res, ApiError(ApiErrorCode::InvalidRequest, "Send one X-Request-Id header, not " +
                                                                              std::to_string(ids)));
        }
        // remote_addr is already the client's behind a trusted proxy (RequestGatherer.h).
        const ClientApi::Caller caller{req.get_header_value("X-Authorization"), req.get_header_value("X-Request-Id"),
                                       req.remote_addr};
        // The name is the pattern's captured part, letters and digits only; a path such as
        // /Client/a-b matches no route and ends in the error handler.
        ClientApi::Reply reply = m_Api->Handle(req.matches[1], caller, req.body);
        res.status = reply.Status;
        res.set_content(reply.Body, "application/json");
    });
    m_Http->Post(ReportPath, [this](const httplib::Request& req, httplib::Response& res) {
        ErrorReportRelay::Answer answer = m_Reports->Accept(req.body);
        // 202 is the one success; other answers keep their status and message but take the API's
        // error shape.
        if (answer.status != 202) {
            return ReplyError(res, ApiError(answer.status, ApiErrorCode::InvalidRequest, answer.message));
        }
        res.status = 202;
        res.set_content(nlohmann::json{{"code", 202}, {"status", "Accepted"}, {"data", {{"message", answer.message}}}}.dump(),
                        "application/json");
    });
    // Uses the same test as AllowedMethods, so provider paths are offered with 405 only while they
    // are served.
    if (ServesProviderSimulator()) m_Providers->Register(*m_Http);
    if (m_WebRoot) m_WebRoot->Register(*m_Http);

    // Whatever the router or the HTTP layer refuses still gets an error reply of the API's shape.
    m_Http->set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
        // httplib also calls this for error statuses a route set itself; those already have a
        // body, which must stay.
        if (!res.body.empty()) return;
        switch (res.status) {
            case 404:
                // httplib reports a known path with the wrong method as 404 as well. GET
                // /report/error finds "POST" here and becomes 405 with Allow: POST.
                if (std::string allowed = AllowedMethods(req.path); !allowed.empty()) {
                    res.set_header("Allow", allowed);
                    return ReplyError(res, ApiError(405, ApiErrorCode::InvalidRequest,
                                                    req.path + " takes " + allowed + ", not " + req.method));
                }
                return ReplyError(res, ApiError(404, ApiErrorCode::APINotFound, "No endpoint " + req.method + " " + req.path));
            case 413:
                return ReplyError(res, ApiError(ApiErrorCode::BodyTooLarge, "The request body is too large"));
            case 400:
                return ReplyError(res, ApiError(ApiErrorCode::InvalidRequest, "The request is malformed"));
            default:
                return ReplyError(res, ApiError(res.status, res.status >= 500 ? ApiErrorCode::InternalServerError
                                                                               : ApiErrorCode::InvalidRequest,
                                                "The request was refused"));
        }
    });
    // The exception's text goes to the log only, and the client gets a fixed message. An ApiError
    // that escapes a route ends as 500 here too, whatever status it carries.
    m_Http->set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
        try {
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
            ErrorLog::Server().Write("kestrune-server: " + req.path + " failed: " + e.what());
        } catch (...) {
            ErrorLog::Server().Write("kestrune-server: " + req.path + " failed");
        }
        ReplyError(res, ApiError(ApiErrorCode::InternalServerError, "The server could not complete the request"));
    });
}

std::string BackendServer::AllowedMethods(const std::string& path) const {
    static const std::regex operation(R"(/Client/([A-Za-z0-9]+))");
    std::smatch match;
    // The POST route matches any alphanumeric name, so the API is asked whether the operation
    // exists; an unknown one gives empty and stays a 404.
    if (std::regex_match(path, match, operation)) return m_Api->HasOperation(match[1]) ? "POST" : "";
    if (path == ReportPath) return "POST";
    return ServesProviderSimulator() ? ProviderSimulator::AllowedMethods(path) : "";
}

}  // namespace Kestrune::Server
