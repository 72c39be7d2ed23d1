/*
 * Runs HTTP requests on the caller's thread through one libcurl multi handle. Send registers a
 * Transfer, sets up its easy handle and adds it to the multi; the network then advances when Poll
 * is called. Poll collects finished transfers into m_Ready as ids and hands over to DeliverReady
 * once curl's messages are read. m_Transfers holds the requests still known to the client, and
 * InMulti records whether curl has a transfer's handle, which must be taken out of the multi
 * before it is destroyed.
 */
#include "engine/net/HttpClient.h"

#include "engine/net/HttpRequestCheck.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string_view>

namespace Kestrune::Engine {

namespace {

CURLM* Multi(void* handle) {
    return static_cast<CURLM*>(handle);
}

// The once_flag is shared by all clients, so creating several, even from different threads,
// initialises libcurl a single time.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Line ends are stripped at the back alone, blanks and tabs on both sides: " text/html\r\n"
// becomes "text/html".
std::string Trim(std::string_view text) {
    while (!text.empty() &&
           (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return std::string(text);
}

}  // namespace

// State of one request. curl keeps raw pointers to this object, its error buffer and its request
// body, so it must stay at the same address while Easy is in use.
struct HttpClient::Transfer {
    uint64_t Id = 0;
    HttpRequest Request;
    Callback OnDone;
    CURL* Easy = nullptr;
    curl_slist* HeaderList = nullptr;
    bool InMulti = false;
    HttpResult Result;
    char ErrorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The easy handle goes first because it still refers to the header list. Freeing a null
        // list is allowed.
        if (Easy) curl_easy_cleanup(Easy);
        curl_slist_free_all(HeaderList);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        static_cast<Transfer*>(user)->Result.Body.append(data, size * count);
        // Returning anything but the full byte count makes curl abort the transfer. The body may
        // come in many pieces, hence the append.
        return size * count;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto& headers = static_cast<Transfer*>(user)->Result.Headers;
        std::string_view line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0) {
            headers.clear();  // a new response (after 100 Continue or a redirect) starts over
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            // Names are stored in lower case, so lookups must use lower case too. Repeated headers
            // are joined: "A: 1" and "a: 2" end up as "a" with "1, 2".
            std::string name(line.substr(0, colon));
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            std::string value = Trim(line.substr(colon + 1));
            auto [it, added] = headers.emplace(name, value);
            if (!added) it->second += ", " + value;
        }
        return size * count;
    }
};

}  // namespace Kestrune::Engine

#include "engine/net/HttpClientCore.h"

namespace Kestrune::Engine {

HttpClient::HttpClient() {
    InitCurlOnce();
    m_Multi = curl_multi_init();
    // Requests beyond this queue inside curl and reuse connections, like a browser does,
    // instead of flooding one server with connection attempts.
    if (m_Multi) curl_multi_setopt(Multi(m_Multi), CURLMOPT_MAX_HOST_CONNECTIONS, MaxConnectionsPerHost);
}

HttpClient::~HttpClient() {
    // Pending requests are dropped here without their callbacks being called. The order matters:
    // detach the easy handles, destroy the transfers, then clean up the multi.
    for (auto& [id, transfer] : m_Transfers)
        if (transfer->InMulti) curl_multi_remove_handle(Multi(m_Multi), transfer->Easy);
    m_Transfers.clear();
    if (m_Multi) curl_multi_cleanup(Multi(m_Multi));
}

// Returns the request's id on failure paths as well, so the outcome has to be read from the
// result, not from the id.
uint64_t HttpClient::Send(HttpRequest request, Callback onDone) {
    Transfer& t = Register(std::move(request), std::move(onDone));
    if (Refused(t)) return t.Id;
    const HttpRequest& r = t.Request;
    bool hasExpect = false;
    for (const auto& header : r.Headers) hasExpect = hasExpect || HttpRequestCheck::Lower(header.first) == "expect";
    if (!m_Multi || !(t.Easy = curl_easy_init())) {
        Fail(t, "HTTP is not available (libcurl failed to start)");
        return t.Id;
    }

    // curl reads "Name:" as an order to remove a header, so an empty value is written "Name;",
    // which sends the header with nothing after it.
    for (const auto& [name, value] : r.Headers)
        t.HeaderList = curl_slist_append(t.HeaderList, (name + (value.empty() ? ";" : ": " + value)).c_str());
    // curl would otherwise wait for a "100 Continue" before sending a larger body.
    if (!hasExpect) t.HeaderList = curl_slist_append(t.HeaderList, "Expect:");

    CURL* e = t.Easy;
    curl_easy_setopt(e, CURLOPT_URL, r.Url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // The local backend and test servers live on loopback; a proxy from the environment
    // must not take those requests elsewhere.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // Lets Poll get from a finished easy handle back to its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.ErrorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.HeaderList);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    // Zero or less sets no limit. The lower clamp matters because curl takes 0 ms as no timeout:
    // 0.0004 s becomes 1 ms, and 2.5 s becomes 2500.
    if (r.TimeoutSeconds > 0)
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS,
                         static_cast<long>(std::clamp(r.TimeoutSeconds * 1000.0, 1.0, 1e9)));

    if (r.Method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (!r.Body.empty() || r.Method == "POST" || r.Method == "PUT" || r.Method == "PATCH") {
        // Size first, so curl never measures the body with strlen.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.Body.size()));
        // curl does not copy this buffer, so it must point into the stored request, which lives as
        // long as the transfer. POSTFIELDS also switches the method to POST; the next line puts
        // back any other, such as PUT.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.Body.data());
        if (r.Method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.Method.c_str());
    } else if (r.Method != "GET") {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.Method.c_str());
    }

    if (CURLMcode code = curl_multi_add_handle(Multi(m_Multi), e); code != CURLM_OK) {
        Fail(t, std::string("cannot start request: ") + curl_multi_strerror(code));
        return t.Id;
    }
    // Set after the add succeeded, so Cancel and the destructor do not remove a handle the multi
    // never took.
    t.InMulti = true;
    return t.Id;
}

void HttpClient::Cancel(uint64_t id) {
    auto it = m_Transfers.find(id);
    if (it == m_Transfers.end()) return;
    // Detach before erasing, as the erase destroys the transfer. Cancel itself does not call the
    // callback.
    if (it->second->InMulti) curl_multi_remove_handle(Multi(m_Multi), it->second->Easy);
    m_Transfers.erase(it);
    // A stale id left in m_Ready is skipped by Poll.
}

void HttpClient::Poll() {
    if (m_InPoll) return;  // from inside a callback: the outer Poll carries on
    m_InPoll = true;
    try {
        if (m_Multi) {
            int running = 0;
            if (CURLMcode code = curl_multi_perform(Multi(m_Multi), &running); code != CURLM_OK)
                Report(std::string("curl_multi_perform: ") + curl_multi_strerror(code));
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(Multi(m_Multi), &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                // The message dies with the handle's removal: read it first.
                CURL* easy = message->easy_handle;
                CURLcode result = message->data.result;
                Transfer* t = nullptr;
                curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
                curl_multi_remove_handle(Multi(m_Multi), easy);
                // Keeps Cancel and the destructor from removing the handle a second time.
                t->InMulti = false;
                curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &t->Result.Status);
                // Ok means the exchange completed, not that the server agreed: a 404 has Ok true
                // and Status 404.
                t->Result.Ok = result == CURLE_OK;
                if (!t->Result.Ok) {
                    // The buffer holds curl's detailed message when there is one; otherwise the
                    // general text for the code is used.
                    t->Result.Error = t->ErrorBuffer[0] ? t->ErrorBuffer : curl_easy_strerror(result);
                    t->Result.TimedOut = result == CURLE_OPERATION_TIMEDOUT;
                }
                m_Ready.push_back(t->Id);
            }
        }
        // Runs after the message loop, so a callback that sends or cancels requests cannot disturb
        // the reading of curl's messages.
        DeliverReady();
    } catch (const std::exception& e) {
        Report(std::string("Poll failed: ") + e.what());
    } catch (...) {
        Report("Poll failed");
    }
    m_InPoll = false;
}

// Blocks until no transfer is left (true) or time runs out (false). A negative limit counts as 0,
// which still polls once.
bool HttpClient::PollUntilIdle(double maxSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(std::max(0.0, maxSeconds)));
    for (;;) {
        Poll();
        if (m_Transfers.empty()) return true;
        const auto now = Clock::now();
        // Inside a callback the nested Poll does nothing, so waiting there could not make
        // progress; m_InPoll ends the loop at once.
        if (now >= deadline || m_InPoll) return false;
        if (!m_Ready.empty() || !m_Multi) continue;
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        // Sleeps until a socket is active, at most 50 ms per round. The minimum of 1 avoids
        // spinning when under a millisecond remains.
        curl_multi_poll(Multi(m_Multi), nullptr, 0, static_cast<int>(std::clamp<long long>(wait, 1, 50)),
                        nullptr);
    }
}

}  // namespace Kestrune::Engine
