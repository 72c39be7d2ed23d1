// Requests per second of the local backend for the game's common mix (GetUserInventory,
// AddUserVirtualCurrency, UpdatePlayerStatistics) from concurrent keep-alive clients on loopback.
// synced:1 is the default: every write is on disk (WAL, synchronous=FULL) before it is answered,
// so the rate is bound by how many writes wait for each disk sync. synced:0 is
// --synchronous normal (answered once the system has it).
// BM_BackendAgainstSqlite puts the synced backend beside its floor, SQLite alone doing the same
// rows' work in the best group commits a server could make, on one connection without HTTP, in
// alternated rounds, and prints the ratio of the medians, with the best ratio the loopback round
// trip of a client that sleeps for its reply leaves any HTTP server.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "RequestMix.h"
#include "server/BackendServer.h"
#include "server/SqliteDatabase.h"
#include "server/TitleData.h"

namespace {

class BenchBackend {
public:
    explicit BenchBackend(bool synced) {
        std::random_device random;
        m_Dir = std::filesystem::temp_directory_path() / ("kestrune-bench-" + std::to_string(random()));
        std::filesystem::create_directories(m_Dir);
        Kestrune::Server::ServerOptions options;
        options.DatabasePath = (m_Dir / "backend.sqlite").string();
        options.TitleFile = Kestrune::Server::TitleData::DefaultFile();
        options.SyncEveryCommit = synced;
        // The mix is the client's own currency and statistics calls: a development server's.
        options.Economy.AllowClientEconomy = true;
        m_Server = std::make_unique<Kestrune::Server::BackendServer>(options);
        m_Server->Start();
    }
    ~BenchBackend() {
        m_Server.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_Dir, ignored);
    }
    int Port() const { return m_Server->Port(); }
    const std::filesystem::path& Dir() const { return m_Dir; }

    static BenchBackend& Instance(bool synced) {
        static BenchBackend syncedBackend(true);
        static BenchBackend unsyncedBackend(false);
        return synced ? syncedBackend : unsyncedBackend;
    }

private:
    std::filesystem::path m_Dir;
    std::unique_ptr<Kestrune::Server::BackendServer> m_Server;
};

std::atomic<int> g_DeviceCounter{0};

void BM_MixedClientRequests(benchmark::State& state) {
    httplib::Client client("127.0.0.1", BenchBackend::Instance(state.range(0) != 0).Port());
    RequestMix::Run(state, client, "bench-" + std::to_string(++g_DeviceCounter));
}
BENCHMARK(BM_MixedClientRequests)
    ->ArgName("synced")
    ->Arg(1)
    ->Arg(0)
    ->Threads(4)
    ->Threads(16)
    ->Threads(50)
    ->UseRealTime()
    ->MinTime(2.0);

using Clock = std::chrono::steady_clock;

// The floor: SQLite on one connection (WAL, synchronous=FULL, statement journals in memory, as
// the backend's writer) doing each client's requests of the mix (the inventory's reads, the
// currency credit, the two statistics upserts, each after the session ticket's lookup), with
// every commit holding one write of every client: a read needs no commit, so a client whose turn
// is a read does it and its next write still makes the same commit. No server can batch better
// with one request per client at a time.
class SqliteAlone {
public:
    SqliteAlone(const std::filesystem::path& file, int clients) : m_Clients(clients) {
        { Kestrune::Server::SqliteDatabase schema(file.string()); }  // the backend's own tables
        sqlite3_open(file.string().c_str(), &m_Db);
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=FULL");
        Exec("PRAGMA foreign_keys=ON");
        Exec("PRAGMA temp_store=MEMORY");  // as the backend's connections
        Exec("BEGIN");
        for (int c = 0; c < clients; ++c) {
            const std::string id = "floor-" + std::to_string(c);
            Exec("INSERT INTO players(id, created_ms) VALUES('" + id + "', 0)");
            Exec("INSERT INTO currencies(player_id, code, balance) VALUES('" + id + "', 'CN', 0)");
            Exec("INSERT INTO tickets(ticket_hash, player_id, expires_ms) VALUES('hash-" + id + "', '" + id + "', 0)");
            m_Ids.push_back(id);
            m_Next.push_back(c);  // each client at its own place in the mix, as the backend's clients are
        }
        Exec("COMMIT");
        m_Currencies = Prepare("SELECT code, balance FROM currencies WHERE player_id = ?1");
        m_Items = Prepare("SELECT instance_id, item_id, item_class, remaining_uses, unit_currency, unit_price, "
                          "purchased_ms FROM items WHERE player_id = ?1 ORDER BY purchased_ms, rowid");
        m_Credit = Prepare("UPDATE currencies SET balance = balance + ?3 WHERE player_id = ?1 AND code = ?2 "
                           "AND balance + ?3 >= 0 AND balance + ?3 <= ?4 RETURNING balance");
        m_Statistic = Prepare("INSERT INTO statistics(player_id, name, value) VALUES(?1, ?2, ?3) "
                              "ON CONFLICT(player_id, name) DO UPDATE SET value = excluded.value");
        m_Ticket = Prepare("SELECT player_id, expires_ms FROM tickets WHERE ticket_hash = ?1");
        m_Begin = Prepare("BEGIN IMMEDIATE");
        m_Commit = Prepare("COMMIT");
    }
    ~SqliteAlone() {
        for (sqlite3_stmt* s : {m_Ticket, m_Currencies, m_Items, m_Credit, m_Statistic, m_Begin, m_Commit}) sqlite3_finalize(s);
        sqlite3_close(m_Db);
    }

    // Requests per second over `seconds`.
    double Rate(double seconds) {
        int64_t done = 0;
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        const auto start = Clock::now();
        while (Clock::now() < until) {
            Run(m_Begin);
            for (int c = 0; c < m_Clients; ++c) {
                int64_t& next = m_Next[size_t(c)];
                if (next % 3 == 0) {  // a read, then the write that follows it
                    Request(m_Ids[size_t(c)], next++);
                    ++done;
                }
                Request(m_Ids[size_t(c)], next++);
                ++done;
            }
            Run(m_Commit);
        }
        return double(done) / std::chrono::duration<double>(Clock::now() - start).count();
    }

private:
    void Exec(const std::string& sql) { sqlite3_exec(m_Db, sql.c_str(), nullptr, nullptr, nullptr); }
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v3(m_Db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        return s;
    }
    static void Run(sqlite3_stmt* s) {
        while (sqlite3_step(s) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int64(s, 0));
        sqlite3_reset(s);
    }
    void Request(const std::string& id, int64_t n) {
        auto bindId = [&](sqlite3_stmt* s) { sqlite3_bind_text(s, 1, id.data(), int(id.size()), SQLITE_STATIC); };
        const std::string ticket = "hash-" + id;
        sqlite3_bind_text(m_Ticket, 1, ticket.data(), int(ticket.size()), SQLITE_STATIC);
        Run(m_Ticket);
        switch (n % 3) {
            case 0:
                bindId(m_Currencies);
                Run(m_Currencies);
                bindId(m_Items);
                Run(m_Items);
                break;
            case 1:
                bindId(m_Credit);
                sqlite3_bind_text(m_Credit, 2, "CN", 2, SQLITE_STATIC);
                sqlite3_bind_int64(m_Credit, 3, 5);
                sqlite3_bind_int64(m_Credit, 4, 2147483647);
                Run(m_Credit);
                break;
            default:
                for (const char* name : {"TotalGames", "XP"}) {
                    bindId(m_Statistic);
                    sqlite3_bind_text(m_Statistic, 2, name, -1, SQLITE_STATIC);
                    sqlite3_bind_int64(m_Statistic, 3, n);
                    Run(m_Statistic);
                }
        }
    }

    int m_Clients;
    std::vector<int64_t> m_Next;  // each client's next request of the mix
    sqlite3* m_Db = nullptr;
    std::vector<std::string> m_Ids;
    sqlite3_stmt* m_Ticket = nullptr;
    sqlite3_stmt *m_Currencies = nullptr, *m_Items = nullptr, *m_Credit = nullptr, *m_Statistic = nullptr;
    sqlite3_stmt *m_Begin = nullptr, *m_Commit = nullptr;
};

// Requests per second of `clients` keep-alive clients sending the mix for `seconds`.
double BackendRate(std::vector<std::unique_ptr<RequestMix>>& clients, double seconds, int64_t& failed) {
    std::atomic<bool> stop{false};
    std::atomic<int64_t> done{0}, refused{0};
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    for (auto& mix : clients)
        threads.emplace_back([&, m = mix.get()] {
            while (!stop.load(std::memory_order_relaxed)) {
                if (!m->SendNext()) refused.fetch_add(1);
                done.fetch_add(1);
            }
        });
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (auto& t : threads) t.join();
    failed += refused.load();
    return double(done.load()) / std::chrono::duration<double>(Clock::now() - start).count();
}

// The mean round trip of one byte each way over loopback TCP for `pairs` connections at once,
// in microseconds: the answering side looks for the byte without sleeping (as the backend's
// workers do), the asking side sleeps in recv (as an HTTP client does). No HTTP server can
// answer a client faster than this.
double LoopbackRoundTrip(int pairs, double seconds) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(listener, pairs) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(listener);
        return 0;
    }
    std::atomic<bool> stop{false};
    std::atomic<int64_t> trips{0};
    std::vector<std::thread> answerers, askers;
    std::vector<int> sockets;
    for (int p = 0; p < pairs; ++p) {
        const int asking = ::socket(AF_INET, SOCK_STREAM, 0);
        const int answering = ::connect(asking, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
                                  ? ::accept(listener, nullptr, nullptr)
                                  : -1;
        if (answering < 0) {
            ::close(asking);
            break;
        }
        const int on = 1;
        for (int fd : {asking, answering}) ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        sockets.insert(sockets.end(), {asking, answering});
        answerers.emplace_back([answering, &stop] {
            char byte = 0;
            while (!stop.load(std::memory_order_relaxed)) {
                if (::recv(answering, &byte, 1, MSG_DONTWAIT) == 1) ::send(answering, &byte, 1, MSG_NOSIGNAL);
            }
        });
        askers.emplace_back([asking, &stop, &trips] {
            char byte = 0;
            int64_t mine = 0;
            while (!stop.load(std::memory_order_relaxed)) {
                if (::send(asking, &byte, 1, MSG_NOSIGNAL) != 1 || ::recv(asking, &byte, 1, 0) != 1) break;
                ++mine;
            }
            trips.fetch_add(mine);
        });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stop = true;
    for (auto& t : answerers) t.join();
    // An asker may wait for a byte nobody answers now: end its connection under it.
    for (int fd : sockets) ::shutdown(fd, SHUT_RDWR);
    for (auto& t : askers) t.join();
    for (int fd : sockets) ::close(fd);
    ::close(listener);
    return trips.load() > 0 ? seconds * 1e6 * double(sockets.size() / 2) / double(trips.load()) : 0;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_BackendAgainstSqlite(benchmark::State& state) {
    const int clients = int(state.range(0));
    BenchBackend& backend = BenchBackend::Instance(true);
    std::vector<std::unique_ptr<httplib::Client>> connections;
    std::vector<std::unique_ptr<RequestMix>> mixes;
    for (int c = 0; c < clients; ++c) {
        connections.push_back(std::make_unique<httplib::Client>("127.0.0.1", backend.Port()));
        mixes.push_back(std::make_unique<RequestMix>(*connections.back()));
        std::string why;
        if (!mixes.back()->Login("against-" + std::to_string(++g_DeviceCounter), why)) {
            state.SkipWithError(("login failed: " + why).c_str());
            return;
        }
    }
    SqliteAlone floor(backend.Dir() / ("floor-" + std::to_string(clients) + ".sqlite"), clients);
    std::vector<double> project, least, trip;
    int64_t failed = 0;
    for (auto _ : state) {
        project.push_back(BackendRate(mixes, 1.0, failed));
        least.push_back(floor.Rate(1.0));
        trip.push_back(LoopbackRoundTrip(clients, 0.3));
    }
    state.counters["project req/s"] = Median(project);
    state.counters["floor req/s"] = Median(least);
    state.counters["ratio"] = Median(least) > 0 ? Median(project) / Median(least) : 0;
    state.counters["failed"] = double(failed);
    // What clients on loopback allow at best: in the floor's commit every client makes one write
    // and, every other commit, a read, each of which is at least one round trip over HTTP.
    const double requestsPerCommit = 1.5 * clients;
    const double floorCycle = Median(least) > 0 ? 1e6 * requestsPerCommit / Median(least) : 0;
    state.counters["round trip us"] = Median(trip);
    state.counters["best ratio"] = floorCycle > 0 ? floorCycle / (floorCycle + 1.5 * Median(trip)) : 0;
}
BENCHMARK(BM_BackendAgainstSqlite)->ArgName("clients")->Arg(4)->Arg(16)->Iterations(5)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
