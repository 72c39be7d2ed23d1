// The browser's HttpClient: requests go through the page's fetch (emscripten's XHR transport), and
// replies wait for the next Poll, so callers see the same order as with libcurl.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstring>
#include <memory>
#include <string_view>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequestCheck.h"

namespace Kestrune::Engine {

struct HttpClient::Transfer {
    uint64_t Id = 0;
    HttpRequest Request;
    Callback OnDone;
    HttpResult Result;
    emscripten_fetch_t* Fetch = nullptr;
    double StartedMs = 0;
    std::vector<std::string> HeaderTexts;  // name, value, ... kept alive while the browser sends
    std::vector<const char*> HeaderPointers;
};

namespace {

// What a reply lands in. The client clears it when the transfer is cancelled or the client goes,
// and the browser's late reply then lands nowhere.
struct Landing {
    std::function<void(emscripten_fetch_t*, bool answered)> land;
};

std::string Trim(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return std::string(text);
}

void ReadHeaders(emscripten_fetch_t* fetch, HttpResult& result) {
    const size_t length = emscripten_fetch_get_response_headers_length(fetch);
    std::string text(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
    text.resize(std::strlen(text.c_str()));
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        if (auto colon = line.find(':'); colon != std::string_view::npos) {
            std::string name = HttpRequestCheck::Lower(std::string(line.substr(0, colon)));
            std::string value = Trim(line.substr(colon + 1));
            auto [it, added] = result.Headers.emplace(name, value);
            if (!added) it->second += ", " + value;
        }
        start = end + 1;
    }
}

void Land(emscripten_fetch_t* fetch, bool answered) {
    auto* landing = static_cast<Landing*>(fetch->userData);
    if (landing && landing->land) landing->land(fetch, answered);
    delete landing;
    emscripten_fetch_close(fetch);
}

void OnSuccess(emscripten_fetch_t* fetch) { Land(fetch, true); }
void OnError(emscripten_fetch_t* fetch) { Land(fetch, false); }

}  // namespace

}  // namespace Kestrune::Engine

#include "engine/net/HttpClientCore.h"

namespace Kestrune::Engine {

HttpClient::HttpClient() {
    m_Multi = nullptr;  // the browser has no transfer handle to keep
}

HttpClient::~HttpClient() {
    for (auto& [id, transfer] : m_Transfers)
        if (transfer->Fetch) static_cast<Landing*>(transfer->Fetch->userData)->land = nullptr;
    m_Transfers.clear();
}

uint64_t HttpClient::Send(HttpRequest request, Callback onDone) {
    Transfer& t = Register(std::move(request), std::move(onDone));
    if (Refused(t)) return t.Id;
    const HttpRequest& r = t.Request;
    if (r.Method.size() >= sizeof(emscripten_fetch_attr_t::requestMethod)) {
        Fail(t, "invalid request: bad method");
        return t.Id;
    }
    for (const auto& [name, value] : r.Headers) {
        t.HeaderTexts.push_back(name);
        t.HeaderTexts.push_back(value);
    }
    for (const auto& text : t.HeaderTexts) t.HeaderPointers.push_back(text.c_str());
    t.HeaderPointers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, r.Method.c_str());
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.timeoutMSecs = r.TimeoutSeconds > 0 ? static_cast<unsigned long>(std::max(1.0, r.TimeoutSeconds * 1000.0)) : 0;
    attr.requestHeaders = t.HeaderPointers.data();
    if (!r.Body.empty()) {
        attr.requestData = r.Body.data();
        attr.requestDataSize = r.Body.size();
    }
    attr.userData = new Landing{[this, &t](emscripten_fetch_t* fetch, bool answered) {
        // The browser reports any answer, 404 or 500 too, as an error; only status 0 means none came.
        if (answered || fetch->status != 0) {
            t.Result.Ok = true;
            t.Result.Status = fetch->status;
            t.Result.Body.assign(fetch->data ? fetch->data : "", static_cast<size_t>(fetch->numBytes));
            ReadHeaders(fetch, t.Result);
        } else {
            const double waited = emscripten_get_now() - t.StartedMs;
            t.Result.TimedOut = t.Request.TimeoutSeconds > 0 && waited >= t.Request.TimeoutSeconds * 1000.0 - 1;
            t.Result.Error = t.Result.TimedOut ? "the request timed out" : "the server could not be reached";
        }
        t.Fetch = nullptr;
        m_Ready.push_back(t.Id);
    }};
    t.StartedMs = emscripten_get_now();
    t.Fetch = emscripten_fetch(&attr, r.Url.c_str());
    return t.Id;
}

void HttpClient::Cancel(uint64_t id) {
    auto it = m_Transfers.find(id);
    if (it == m_Transfers.end()) return;
    // The browser finishes the exchange; its landing then finds no transfer.
    if (it->second->Fetch) static_cast<Landing*>(it->second->Fetch->userData)->land = nullptr;
    m_Transfers.erase(it);
}

void HttpClient::Poll() {
    if (m_InPoll) return;  // from inside a callback: the outer Poll carries on
    m_InPoll = true;
    DeliverReady();
    m_InPoll = false;
}

// A page cannot wait for the network inside a call: only what has already landed is delivered.
bool HttpClient::PollUntilIdle(double) {
    Poll();
    return m_Transfers.empty();
}

}  // namespace Kestrune::Engine
