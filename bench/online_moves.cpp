// Online play under load: the time from a move's send to its event reaching every seat of the
// match, beside its floor, a bare Boost.Beast echo round trip (the same library, loopback, one
// thread each side), at 1, 100 and 1,000 concurrent two-seat matches, with clients spread over
// 127.0.0.1-16 so the per-address cap holds. Counters: the medians, their ratio, and the
// server's CPU per move (the process's CPU less the clients' thread).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

#include "online/ClientCodec.h"
#include "online/ServerCodec.h"
#include "online/SimulatedSeat.h"
#include "server/BackendServer.h"
#include "server/PlayerStore.h"
#include "server/SessionTickets.h"
#include "server/TitleData.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// The clock id sets the scope: CLOCK_THREAD_CPUTIME_ID counts only the calling thread,
// CLOCK_PROCESS_CPUTIME_ID the whole process. One reading means little; callers subtract two.
double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A minimal asynchronous WebSocket client bound to one loopback address: frames in to a
// callback, frames out one at a time. Benchmark-only; the game's client is Platform's.
class BenchSocket : public std::enable_shared_from_this<BenchSocket> {
public:
    using OnFrame = std::function<void(std::string)>;
    BenchSocket(asio::io_context& io, std::string from) : m_Ws(io), m_From(std::move(from)) {}

    // Chains TCP connect, WebSocket handshake, first read, then onOpen. The socket must already be
    // held by a shared_ptr, as shared_from_this requires, and each handler's `self` keeps it
    // alive. A failure at any step ends the chain without calling onOpen, so it shows up only as
    // missing samples.
    void Connect(int port, std::string path, OnFrame onFrame, std::function<void()> onOpen) {
        m_OnFrame = std::move(onFrame);
        auto& socket = beast::get_lowest_layer(m_Ws).socket();
        socket.open(tcp::v4());
        // Binding has to come before connecting to fix the source address; port 0 lets the system
        // pick a free one.
        socket.bind(tcp::endpoint(asio::ip::make_address(m_From), 0));
        // With Nagle's algorithm on, a small frame could wait for an earlier one's
        // acknowledgement, and that wait would be counted as latency.
        socket.set_option(tcp::no_delay(true));
        auto self = shared_from_this();
        socket.async_connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)),
                             [self, path, onOpen](const beast::error_code& ec) {
                                 if (ec) return;
                                 self->m_Ws.async_handshake("127.0.0.1", path, [self, onOpen](const beast::error_code& e) {
                                     if (e) return;
                                     self->m_Ws.text(true);
                                     self->Read();
                                     onOpen();
                                 });
                             });
    }
    // Beast allows one outstanding write per stream, so only the push that finds the queue empty
    // starts one. A second Send straight after makes the size 2 and just waits for Write's handler
    // to reach it.
    void Send(std::string text) {
        m_Out.push_back(std::move(text));
        if (m_Out.size() == 1) Write();
    }

private:
    // The text is copied out and the buffer emptied before the callback, so each read starts on an
    // empty buffer. The next read is armed only after the callback returns, which keeps frames in
    // order and callbacks from overlapping.
    void Read() {
        auto self = shared_from_this();
        m_Ws.async_read(m_In, [self](const beast::error_code& ec, size_t) {
            if (ec) return;
            std::string text = beast::buffers_to_string(self->m_In.data());
            self->m_In.consume(self->m_In.size());
            self->m_OnFrame(std::move(text));
            self->Read();
        });
    }
    void Write() {
        auto self = shared_from_this();
        // asio::buffer only points at the string, so the frame must stay at the front until the
        // write completes. Sends made meanwhile are harmless to it: push_back on a deque does not
        // move existing elements.
        m_Ws.async_write(asio::buffer(m_Out.front()), [self](const beast::error_code& ec, size_t) {
            if (ec) return;
            self->m_Out.pop_front();
            if (!self->m_Out.empty()) self->Write();
        });
    }

    websocket::stream<beast::tcp_stream> m_Ws;
    std::string m_From;
    beast::flat_buffer m_In;
    // Not empty means a write is in flight, and the front is the frame being written.
    std::deque<std::string> m_Out;
    OnFrame m_OnFrame;
};

// Cycles through 16 addresses: i = 0 gives .1, 15 gives .16 and 16 gives .1 again. The largest
// run's 2,000 seats come to 125 an address, under the cap of 256 set in OnlineBench.
std::string Address(size_t i) { return "127.0.0." + std::to_string(1 + i % 16); }

// The floor: a bare Beast echo server on its own thread.
class EchoServer {
public:
    EchoServer() : m_Acceptor(m_Io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        // The first accept is queued before the thread starts; with no work pending, run() would
        // return at once.
        Accept();
        m_Thread = std::thread([this] { m_Io.run(); });
    }
    ~EchoServer() {
        // An accept is always pending, so run() does not return by itself and join() would hang
        // without the stop.
        m_Io.stop();
        m_Thread.join();
    }
    int Port() const { return m_Acceptor.local_endpoint().port(); }

private:
    // Owned only by the handlers of its pending operation: when one returns on an error without
    // starting another, the session is destroyed.
    struct Session : std::enable_shared_from_this<Session> {
        explicit Session(tcp::socket s) : Ws(std::move(s)) {}
        websocket::stream<beast::tcp_stream> Ws;
        beast::flat_buffer Buffer;
        void Run() {
            Ws.async_accept([self = shared_from_this()](const beast::error_code& ec) {
                if (!ec) self->Read();
            });
        }
        void Read() {
            Ws.async_read(Buffer, [self = shared_from_this()](const beast::error_code& ec, size_t) {
                if (ec) return;
                self->Ws.text(true);
                // Echoes straight from the read buffer without a copy, so the buffer may be
                // consumed, and the next read started, only once the write is done.
                self->Ws.async_write(self->Buffer.data(), [self](const beast::error_code& e, size_t) {
                    if (e) return;
                    self->Buffer.consume(self->Buffer.size());
                    self->Read();
                });
            });
        }
    };
    void Accept() {
        m_Acceptor.async_accept([this](const beast::error_code& ec, tcp::socket socket) {
            if (!ec) {
                socket.set_option(tcp::no_delay(true));
                std::make_shared<Session>(std::move(socket))->Run();
            }
            // Accepting goes on after a failed attempt too, so one bad connection does not close
            // the floor to the others.
            Accept();
        });
    }
    asio::io_context m_Io;
    tcp::acceptor m_Acceptor;
    std::thread m_Thread;
};

// Takes a copy because nth_element reorders it. An even count gives the upper middle value, not a
// mean: {1, 2, 3, 4} yields index 2, which is 3.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Echo round trips from `clients` concurrent clients, `rounds` each; the latencies in µs.
std::vector<double> EchoRoundTrips(int port, size_t clients, int rounds) {
    asio::io_context io;
    std::vector<double> samples;
    const std::string payload(180, 'x');  // about an event's size
    struct State {
        std::shared_ptr<BenchSocket> Socket;
        Clock::time_point Sent;
        int Left = 0;
    };
    // Sized once and never grown, since the callbacks keep pointers to its elements.
    std::vector<State> states(clients);
    for (size_t i = 0; i < clients; ++i) {
        states[i].Left = rounds;
        states[i].Socket = std::make_shared<BenchSocket>(io, Address(i));
        auto* st = &states[i];
        st->Socket->Connect(
            port, "/",
            [st, &samples, &payload](std::string) {
                samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - st->Sent).count());
                // Each client has one message in flight: the next leaves only after the echo is
                // in. With 20 rounds a client gives 20 samples and then stops sending.
                if (--st->Left > 0) {
                    st->Sent = Clock::now();
                    st->Socket->Send(payload);
                }
            },
            [st, &payload] {
                st->Sent = Clock::now();
                st->Socket->Send(payload);
            });
    }
    io.run_for(std::chrono::seconds(120));
    return samples;
}

// One backend with its online port and enough guests for the largest run.
class OnlineBench {
public:
    explicit OnlineBench(size_t players) {
        std::random_device random;
        m_Dir = std::filesystem::temp_directory_path() / ("kestrune-bench-online-" + std::to_string(random()));
        std::filesystem::create_directories(m_Dir);
        Kestrune::Server::ServerOptions options;
        options.DatabasePath = (m_Dir / "backend.sqlite").string();
        options.TitleFile = Kestrune::Server::TitleData::DefaultFile();
        options.SyncEveryCommit = false;
        options.Online.Enabled = true;
        options.Online.MaxConnectionsPerAddress = 256;
        // The seats here play as fast as the server answers, far past a person's 20 messages a
        // second; the limit would only measure the deadline that follows a dropped act.
        options.Online.MessagesPerSecond = 1'000'000;
        // Two sockets a player in this one process, the server's and the client's.
        rlimit files{};
        getrlimit(RLIMIT_NOFILE, &files);
        // A process may raise its soft limit to the hard one without privileges; this has to
        // happen before the server and clients open their sockets.
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
        m_Server = std::make_unique<Kestrune::Server::BackendServer>(options);
        m_Server->Start();
        SignInGuests(players);
    }
    ~OnlineBench() {
        // The server goes first so that it no longer uses the database when the folder is removed.
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        m_Server.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_Dir, ignored);
    }
    int OnlinePort() const { return m_Server->OnlinePort(); }
    const std::vector<std::string>& Tickets() const { return m_Tickets; }

private:
    void SignInGuests(size_t players);
    std::filesystem::path m_Dir;
    std::unique_ptr<Kestrune::Server::BackendServer> m_Server;
    std::vector<std::string> m_Tickets;
};


// Ticket i belongs to device "bench-i", so a run can claim players as a range of indexes. The
// server must be started already, as its port is read here.
void OnlineBench::SignInGuests(size_t players) {
    httplib::Client http("127.0.0.1", m_Server->Port());
    for (size_t i = 0; i < players; ++i) {
        const nlohmann::json body = {{"AndroidDeviceId", "bench-" + std::to_string(i)}, {"CreateAccount", true}};
        auto reply = http.Post("/Client/LoginWithAndroidDeviceID", body.dump(), "application/json");
        m_Tickets.push_back(nlohmann::json::parse(reply->body)["data"]["SessionTicket"].get<std::string>());
    }
}

// Two-seat matches played by simulated seats; every step's send to the arrival of its first
// event at both seats is one sample (µs).
struct MoveRun {
    std::vector<double> Samples;
    double ClientCpu = 0;
};

// All clients run on the calling thread, so the handlers share `pending`, `run` and `done` without
// locks. Seats 2k and 2k+1 share pending[k]: seats 6 and 7 both count towards pending[3].
MoveRun PlayMoves(const OnlineBench& bench, size_t firstTicket, size_t matches, size_t stepsPerMatch) {
    using namespace Kestrune::Online;
    asio::io_context io;
    MoveRun run;
    struct Seat {
        std::shared_ptr<BenchSocket> Socket;
        std::unique_ptr<SimulatedSeat> Player;
        size_t Match = 0;
    };
    struct Pending {
        int64_t After = -1;  // the act's: its first rules event after this is awaited at both seats
        Clock::time_point Sent;
        int Arrived = 0;
        size_t Steps = 0;
    };
    std::vector<Seat> seats(matches * 2);
    std::vector<Pending> pending(matches);
    size_t done = 0;
    for (size_t i = 0; i < seats.size(); ++i) {
        Seat& seat = seats[i];
        seat.Match = i / 2;
        seat.Player = std::make_unique<SimulatedSeat>(i + 1);
        seat.Socket = std::make_shared<BenchSocket>(io, Address(i));
        Seat* s = &seat;
        auto onFrame = [s, &pending, &run, &done, &io, stepsPerMatch, matches](std::string text) {
            const ServerMessage message = ServerCodec::Decode(text);
            Pending& p = pending[s->Match];
            const auto* e = std::get_if<EventMessage>(&message);
            // The increment stands last so that only a rules event past the act counts. With After
            // = 41, an event with Seq 41 is ignored, while Seq 42 brings Arrived to 1 at one seat
            // and 2 at the other, which closes the sample.
            if (e && p.After >= 0 && e->Seq > p.After && e->Event.What == OnlineEvent::Kind::Rules && ++p.Arrived == 2) {
                run.Samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - p.Sent).count());
                p.After = -1;
                // `done` rises only when a match reaches its step count exactly, so each match
                // counts once. 100 matches of 20 steps stop the loop at 2,000 samples.
                if (++p.Steps == stepsPerMatch && ++done == matches) io.stop();
            }
            // Runs after the check above, so a reply to the event that closed one sample can open
            // the next.
            for (const auto& reply : s->Player->Take(message)) {
                // Only one act a match is timed at once; others are sent untimed, as are those
                // after the last step, which keeps the load up while slower matches finish. Sent
                // is taken before encoding and the arrival after decoding, so a sample includes
                // the client's codec work.
                if (const auto* act = std::get_if<Act>(&reply); act && p.After < 0 && p.Steps < stepsPerMatch) {
                    p.After = act->After;
                    p.Arrived = 0;
                    p.Sent = Clock::now();
                }
                s->Socket->Send(ClientCodec::Encode(reply));
            }
        };
        const std::string ticket = bench.Tickets()[firstTicket + i];
        seat.Socket->Connect(bench.OnlinePort(), "/online", onFrame, [s, ticket] {
            // Send's queue keeps the order: Hello with the ticket leaves before the match request.
            s->Socket->Send(ClientCodec::Encode(Hello{1, ticket}));
            s->Socket->Send(ClientCodec::Encode(QuickRequest{2, Kestrune::Rules::GameMode::Classic}));
        });
    }
    const double cpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    // Normally ended by io.stop() above; 300 s is the upper bound, after which the samples
    // gathered so far are returned. The thread clock is read on both sides because every client
    // handler runs inside this call.
    io.run_for(std::chrono::seconds(300));
    run.ClientCpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu;
    return run;
}

// Players for every run: 2 × (1 + 100 + 300 + 1000); each run takes players of its own.
constexpr size_t Players = 2 * 1401;

OnlineBench& Bench() {
    // Built on the first call and shared by all runs, so the guests sign in once, outside any
    // measured interval.
    static OnlineBench bench(Players);
    return bench;
}

void BM_MoveToEverySeatBesideEcho(benchmark::State& state) {
    const auto matches = static_cast<size_t>(state.range(0));
    static EchoServer echo;
    // Kept across runs so that no player is used twice: the runs start at tickets 0, 2, 202 and
    // 802, and the last ends at 2,802, exactly Players.
    static size_t nextTicket = 0;
    double move = 0, floor = 0, cpuPerMove = 0;
    OnlineBench& bench = Bench();
    for (auto _ : state) {
        if (nextTicket + 2 * matches > Players) {
            state.SkipWithError("out of players");
            break;
        }
        const std::vector<double> echoes = EchoRoundTrips(echo.Port(), matches, 20);
        // Read after the echo runs, so their CPU time is not charged to the server.
        const double process = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const MoveRun run = PlayMoves(bench, nextTicket, matches, 20);
        nextTicket += 2 * matches;
        // What remains covers the connection set-up as well as the moves. For example, 3.0 s for
        // the process less 1.2 s for the clients leaves 1.8 s, or 90 µs a move over 20,000
        // samples.
        const double serverCpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process - run.ClientCpu;
        move = Median(run.Samples);
        floor = Median(echoes);
        cpuPerMove = run.Samples.empty() ? 0 : serverCpu * 1e6 / static_cast<double>(run.Samples.size());
        // The reported time is the median move, converted from µs to the seconds the library
        // expects, not the length of the run.
        state.SetIterationTime(move * 1e-6);
    }
    state.counters["move_us"] = move;
    state.counters["echo_us"] = floor;
    state.counters["ratio"] = floor > 0 ? move / floor : 0;
    state.counters["server_cpu_us_per_move"] = cpuPerMove;
}
// A fixed single iteration keeps the library from repeating the loop to settle its timing, which
// would use up the tickets.
BENCHMARK(BM_MoveToEverySeatBesideEcho)->Arg(1)->Arg(100)->Arg(300)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
