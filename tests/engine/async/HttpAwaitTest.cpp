/*
 * Awaits HTTP requests from coroutines against a real server on loopback, which answers on its own
 * threads. The test thread spawns the coroutines and then steps frames, which is what moves the
 * transfers and resumes the awaiters. One test sends every kind of outcome at once and compares
 * the results with a table; the other holds two replies back while one of the two owners is
 * destroyed. The server is declared before the runner in both, so it outlives the engine.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/async/Http.h"
#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "tests/engine/async/AsyncTestSupport.h"

using namespace Kestrune::Engine;
using Kestrune::Engine::Testing::StepUntil;

namespace {

// A loopback server of this test's own: /hello, /status/<n>, /echo (POST), /hold (replies at
// Release or shutdown).
class Server {
public:
    Server() {
        m_Http.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
        m_Http.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("status", "text/plain");
        });
        m_Http.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Tag") + ":" + req.body, "text/plain");
        });
        // Blocks a server thread until Release, counting the request first so that a test can tell
        // it has arrived. The release is never taken back, so later requests here are answered at
        // once.
        m_Http.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(m_Mutex);
            ++m_Held;
            m_Wake.notify_all();
            m_Wake.wait(lock, [this] { return m_Released; });
            res.set_content("released", "text/plain");
        });
        // One request per connection, so no idle connection keeps a server thread waiting for the
        // next one.
        m_Http.set_keep_alive_max_count(1);
        // Binding here and not in the thread makes the port known before the constructor returns,
        // so Url is usable at once.
        m_Port = m_Http.bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Http.listen_after_bind(); });
    }
    ~Server() {
        // Release has to come first: a handler still waiting in /hold would keep the listening
        // thread from finishing, and the join would hang.
        Release();
        m_Http.stop();
        m_Thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_Port) + path; }
    void Release() {
        std::lock_guard lock(m_Mutex);
        m_Released = true;
        m_Wake.notify_all();
    }
    // Counts the /hold requests that have arrived so far; it does not go down when they are
    // answered.
    int Held() {
        std::lock_guard lock(m_Mutex);
        return m_Held;
    }

private:
    httplib::Server m_Http;
    std::thread m_Thread;
    int m_Port = 0;
    // Guards m_Held and m_Released, which the server's threads and the test thread share.
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    int m_Held = 0;
    bool m_Released = false;
};

// A port on which nothing listens: bound, then closed.
int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    // The port stays 0, which asks the system to pick a free one; getsockname then reads back
    // which it was.
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

struct Landed {
    std::optional<HttpResult> result;
    bool inFrame = false;
    std::thread::id thread;
};

Task<void> Fetch(HttpRequest request, Landed* out) {
    HttpResult r = co_await Http(std::move(request));
    out->inFrame = Runtime::Current().InFrame();
    out->thread = std::this_thread::get_id();
    // Set last, since a filled result is what the test takes as the sign that this fetch has
    // landed.
    out->result = std::move(r);
}

// An empty path stands for the refused address. Status and body are compared only where ok is
// true.
struct HttpCase {
    const char* name;
    std::string method, path;
    double timeout;
    bool ok;
    long status;
    std::string body;
};

TEST(HttpAwait, EveryOutcomeCompletesWithAResultOnTheMainThread) {
    Server server;
    const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/hello";
    // Here ok means that a reply arrived, whatever its status, so 404 and 503 count as ok. Only
    // the timeout and the refused connection are failures, and those must carry an error text.
    const HttpCase cases[] = {
        {"success", "GET", "/hello", 5, true, 200, "hi"},
        {"client error", "GET", "/status/404", 5, true, 404, "status"},
        {"server error", "GET", "/status/503", 5, true, 503, "status"},
        {"post with header", "POST", "/echo", 5, true, 200, "t1:payload"},
        {"timeout", "GET", "/hold", 0.2, false, 0, ""},
        {"refused", "GET", "", 5, false, 0, ""},
    };
    HeadlessRunner runner(1, {}, 1.0f / 60);
    std::vector<std::string> reported;
    // Collects errors that escape a routine. It must stay empty, which shows that failures come
    // back as results and are not thrown.
    runner.GetEngine().OnUncaughtError = [&](const std::string& e) { reported.push_back(e); };
    std::vector<Landed> landed(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        HttpRequest req;
        req.Method = cases[i].method;
        req.Url = cases[i].path.empty() ? refused : server.Url(cases[i].path);
        req.TimeoutSeconds = cases[i].timeout;
        if (req.Method == "POST") {
            // The server echoes tag and body as "t1:payload", so one comparison checks that both
            // were sent.
            req.Body = "payload";
            req.Headers = {{"X-Tag", "t1"}};
        }
        Spawn(Fetch(std::move(req), &landed[i]));
    }
    // ASSERT, because the loop below dereferences every result.
    ASSERT_TRUE(StepUntil(runner, [&] {
        for (auto& l : landed)
            if (!l.result) return false;
        return true;
    }));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const HttpResult& r = *landed[i].result;
        EXPECT_TRUE(landed[i].inFrame);
        EXPECT_EQ(landed[i].thread, std::this_thread::get_id());
        EXPECT_EQ(r.Ok, cases[i].ok) << r.Error;
        if (cases[i].ok) {
            EXPECT_EQ(r.Status, cases[i].status);
            EXPECT_EQ(r.Body, cases[i].body);
        } else {
            EXPECT_FALSE(r.Error.empty());
        }
    }
    // Index 4 is the timeout row, so this must follow any reordering of the table.
    EXPECT_TRUE(landed[4].result->TimedOut);
    EXPECT_TRUE(reported.empty());
}

class Requester : public Component {
public:
    // Points to a counter outside the component, so the test can still read it after the component
    // is destroyed.
    int* resumed = nullptr;
    std::string last;
    Task<void> Load(std::string url) {
        HttpRequest req;
        req.Url = std::move(url);
        HttpResult r = co_await Http(std::move(req));
        last = r.Body;  // a write into this component: must never happen once it is gone
        ++*resumed;
    }
};

// The owner goes away while its request is in flight: the request is dropped from the client and
// the reply, when it comes, resumes nothing.
TEST(HttpAwait, OwnerDestroyedMidRequestCancelsTheRequestAndNeverResumes) {
    Server server;
    HeadlessRunner runner(1, {}, 1.0f / 60);
    int resumed = 0;
    auto* gone = GameObject::Create("gone")->AddComponent<Requester>();
    auto* stays = GameObject::Create("stays")->AddComponent<Requester>();
    gone->resumed = stays->resumed = &resumed;
    // A baseline, so that the checks below count only this test's requests.
    const size_t before = HttpClient::Current().Pending();
    auto lost = StartRoutine(gone, gone->Load(server.Url("/hold")));
    auto kept = StartRoutine(stays, stays->Load(server.Url("/hold")));
    // No frame has run yet: starting a routine already takes it to its first await, which hands
    // the request to the client.
    EXPECT_EQ(HttpClient::Current().Pending(), before + 2);
    // Transfers only move when the frame loop polls the client.
    ASSERT_TRUE(StepUntil(runner, [&] { return server.Held() == 2; }));

    // From here on the test must not touch gone; only the routine handle lost is still used.
    GameObject::Destroy(&gone->GetGameObject());
    runner.Step();
    EXPECT_TRUE(lost.WasCancelled());
    EXPECT_EQ(HttpClient::Current().Pending(), before + 1);

    server.Release();
    ASSERT_TRUE(StepUntil(runner, [&] { return kept.IsDone(); }));
    // Both replies were released together, so the extra frames give a wrong resume of the
    // destroyed owner time to show.
    runner.StepFrames(3);
    EXPECT_TRUE(kept.Succeeded());
    EXPECT_EQ(stays->last, "released");
    // Only stays counts; a resume of the lost routine would make it 2.
    EXPECT_EQ(resumed, 1);
}

}  // namespace
