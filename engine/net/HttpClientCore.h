#pragma once
// The half of HttpClient that does not depend on the transport: the process's client, the error
// hook, and a transfer's way from Send to its callback. Each transport's source (libcurl natively,
// the page's fetch in the browser) includes this once, after defining its Transfer with at least
// Id, Request, OnDone and Result.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequestCheck.h"

namespace Kestrune::Engine {

HttpClient& HttpClient::Current() {
    static HttpClient client;
    return client;
}

void HttpClient::SetErrorHook(ErrorHook hook) { m_ErrorHook = std::move(hook); }

void HttpClient::Report(const std::string& message) const {
    try {
        if (m_ErrorHook) {
            m_ErrorHook(message);
            return;
        }
    } catch (...) {
        // A failing hook has nowhere better to go than the default below.
    }
    std::fprintf(stderr, "HttpClient: %s\n", message.c_str());
}

HttpClient::Transfer& HttpClient::Register(HttpRequest request, Callback onDone) {
    auto owned = std::make_unique<Transfer>();
    Transfer& t = *owned;
    t.Id = m_NextId++;
    t.Request = std::move(request);
    t.OnDone = std::move(onDone);
    m_Transfers.emplace(t.Id, std::move(owned));
    return t;
}

bool HttpClient::Refused(Transfer& transfer) {
    std::string problem = HttpRequestCheck::Problem(transfer.Request);
    if (problem.empty()) return false;
    Fail(transfer, problem);
    return true;
}

void HttpClient::Fail(Transfer& transfer, const std::string& error) {
    transfer.Result.Ok = false;
    transfer.Result.Error = error;
    m_Ready.push_back(transfer.Id);
}

void HttpClient::DeliverReady() {
    // Callbacks may Send (those finish in a later Poll) or Cancel (those are skipped here).
    std::vector<uint64_t> ready;
    ready.swap(m_Ready);
    for (uint64_t id : ready) {
        auto it = m_Transfers.find(id);
        if (it == m_Transfers.end()) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        m_Transfers.erase(it);
        try {
            if (t->OnDone) t->OnDone(t->Result);
        } catch (const std::exception& e) {
            Report(std::string("completion callback threw: ") + e.what());
        } catch (...) {
            Report("completion callback threw a non-standard exception");
        }
    }
}

}  // namespace Kestrune::Engine
