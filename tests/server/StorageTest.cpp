// The two stores behind one interface: which one a --db value names, the SQL both understand,
// and the schema's versions.
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BackendFixture.h"
#include "server/Database.h"
#include "server/PostgresConnection.h"
#include "server/PostgresStatement.h"
#include "server/SchemaMigrations.h"
#include "server/SqliteConnection.h"

namespace Kestrune::Server::Tests {
namespace {

TEST(StorageLocation, PostgresUrisNameTheSharedStoreAndEverythingElseAnSqliteFile) {
    struct Case {
        const char* Location;
        bool Postgres;
        const char* Shown;  // in messages and logs
    };
    const Case cases[] = {
        {"kestrune-backend.sqlite", false, "kestrune-backend.sqlite"},
        {"/var/lib/kestrune/postgresql.sqlite", false, "/var/lib/kestrune/postgresql.sqlite"},
        {"postgresql", false, "postgresql"},
        {"postgresql://", true, "postgresql://"},
        {"postgres://db.internal/kestrune", true, "postgres://db.internal/kestrune"},
        {"postgresql://kestrune@db:5433/game", true, "postgresql://kestrune@db:5433/game"},
        {"postgresql://kestrune:s3cret@db:5433/game?sslmode=require", true,
         "postgresql://kestrune:***@db:5433/game?sslmode=require"},
        {"postgresql://kestrune:s3cret@db", true, "postgresql://kestrune:***@db"},
        {"postgresql:///game?host=/run/postgresql", true, "postgresql:///game?host=/run/postgresql"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Database::IsPostgresLocation(c.Location), c.Postgres) << c.Location;
        EXPECT_EQ(Database::DisplayLocation(c.Location), c.Shown) << c.Location;
    }
}

TEST(StorageLocation, AnUnreachableDatabaseFailsTheStartWithoutShowingThePassword) {
    ServerOptions options = TestServerOptions("postgresql://kestrune:s3cret@127.0.0.1:1/game?connect_timeout=2");
    BackendServer server(options);
    try {
        server.Start();
        ADD_FAILURE() << "started without its database";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("cannot open the database postgresql://kestrune:***@127.0.0.1:1/game"), std::string::npos)
            << message;
        EXPECT_EQ(message.find("s3cret"), std::string::npos) << message;
    }
    EXPECT_FALSE(server.IsRunning());
}

TEST(StorageSql, ParametersBecomePostgresPlaceholdersOutsideQuotesOnly) {
    struct Case {
        const char* Sql;
        const char* Postgres;
    };
    const Case cases[] = {
        {"SELECT 1 FROM players WHERE id = ?1", "SELECT 1 FROM players WHERE id = $1"},
        {"VALUES(?1, ?2, ?10)", "VALUES($1, $2, $10)"},
        {"SELECT '?1', \"?2\" WHERE a = ?3", "SELECT '?1', \"?2\" WHERE a = $3"},
        {"SELECT 'it''s ?1' WHERE a = ?1", "SELECT 'it''s ?1' WHERE a = $1"},
        {"SELECT ? WHERE b = ?x", "SELECT ? WHERE b = ?x"},
        {"SELECT 1?", "SELECT 1?"},
    };
    for (const Case& c : cases) EXPECT_EQ(PostgresStatement::TranslateParameters(c.Sql), c.Postgres) << c.Sql;
}

std::unique_ptr<SqlConnection> Connect(const TestDatabase& database) {
    if (database.Kind() == Store::Sqlite) return std::make_unique<SqliteConnection>(database.Location());
    return std::make_unique<PostgresConnection>(database.Location());
}

// The players' tables, then the economy's.
constexpr int64_t CurrentVersion = 4;

int64_t VersionOf(const TestDatabase& database) { return SchemaMigrations::Version(*Connect(database)); }

class StorageSchema : public BackendFixture {};

TEST_P(StorageSchema, ADatabaseOfBeforeVersionsIsBroughtUpToDateAndKeepsItsPlayers) {
    Session player = NewGuest();
    ASSERT_TRUE(Call("AddUserVirtualCurrency", {{"VirtualCurrency", "GM"}, {"Amount", 7}}, player.Ticket).Ok());
    StopServer();
    EXPECT_EQ(VersionOf(*m_Database), CurrentVersion);
    Connect(*m_Database)->Execute("DROP TABLE schema_version");

    StartServer();
    EXPECT_EQ(VersionOf(*m_Database), CurrentVersion);
    EXPECT_EQ(Balance(player.Ticket, "GM"), 7);
    // Starting again on an up-to-date database changes nothing.
    RestartServer({});
    EXPECT_EQ(VersionOf(*m_Database), CurrentVersion);
    EXPECT_EQ(Balance(player.Ticket, "GM"), 7);
}

TEST_P(StorageSchema, ADatabaseOfANewerServerIsRefusedUntouched) {
    Session player = NewGuest();
    StopServer();
    Connect(*m_Database)->Execute("UPDATE schema_version SET version = 99");

    BackendServer older(Options());
    try {
        older.Start();
        ADD_FAILURE() << "an older server started on a newer database";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("schema version 99, newer than this server's " + std::to_string(CurrentVersion)), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(VersionOf(*m_Database), 99);
    // A database of the version before is brought up to date (the online matches' tables).
    Connect(*m_Database)->Execute("UPDATE schema_version SET version = " + std::to_string(CurrentVersion - 1));
    StartServer();
    EXPECT_EQ(VersionOf(*m_Database), CurrentVersion);
    EXPECT_EQ(Balance(player.Ticket, "CN"), 500);
}

TEST_P(StorageSchema, ServersStartingTogetherOnAFreshDatabaseAllComeUp) {
    StopServer();
    TestDatabase fresh(CurrentStore());
    constexpr int Servers = 4;
    std::vector<std::unique_ptr<BackendServer>> servers;
    for (int i = 0; i < Servers; ++i) servers.push_back(std::make_unique<BackendServer>(TestServerOptions(fresh.Location())));
    std::vector<std::string> failures(Servers);
    std::vector<std::thread> starts;
    for (int i = 0; i < Servers; ++i) {
        starts.emplace_back([&, i] {
            try {
                servers[i]->Start();
            } catch (const std::exception& error) {
                failures[i] = error.what();
            }
        });
    }
    for (auto& t : starts) t.join();
    for (int i = 0; i < Servers; ++i) EXPECT_EQ(failures[i], "") << "server " << i;
    EXPECT_EQ(VersionOf(fresh), CurrentVersion);
    // A login on one is known to all.
    ApiClient first(servers[0]->Port());
    ApiReply login = first.Call("LoginWithAndroidDeviceID", {{"AndroidDeviceId", "together"}, {"CreateAccount", true}});
    ASSERT_TRUE(login.Ok()) << login.Body.dump();
    for (auto& server : servers) {
        ApiClient client(server->Port());
        EXPECT_TRUE(client.Call("GetUserInventory", nlohmann::json::object(), login.Data()["SessionTicket"]).Ok());
    }
}

INSTANTIATE_TEST_SUITE_P(Store, StorageSchema, BothStores(), StoreParamName);

class StorageWrites : public ::testing::TestWithParam<Store> {};

// Writes from many threads at once share commits: each is acknowledged only once committed (a
// read on another connection sees it as soon as Write returns), and a refused one leaves nothing
// while the others of its commit keep theirs, each exactly once. A write is refused by its own
// check after a change, or by the database itself (a key already taken) after a change.
TEST_P(StorageWrites, ManyAtOnceAreEachAnsweredAfterTheirCommitAndARefusedOneLeavesNothing) {
    TestDatabase fresh(GetParam());
    if (auto why = fresh.Unavailable()) GTEST_SKIP() << *why;
    std::unique_ptr<Database> database = Database::Open(TestServerOptions(fresh.Location()));
    constexpr int Threads = 16;
    constexpr int WritesEach = 30;
    auto present = [&](const std::string& id) {
        int64_t count = -1;
        database->Read([&](SqlConnection& db) {
            auto& query = db.Prepare("SELECT count(*) FROM players WHERE id = ?1").Bind(id);
            if (query.Step()) count = query.Int(0);
            query.Reset();
        });
        return count;
    };
    database->Write([](SqlConnection& db) { db.Prepare("INSERT INTO players(id, created_ms) VALUES('taken', 0)").Run(); });
    auto refusedAt = [](int t, int i) { return (t + i) % 5 == 0; };
    auto clashesAt = [](int t, int i) { return (t + i) % 5 == 2 && i % 2 == 0; };
    std::vector<std::string> failures(Threads);
    std::vector<std::thread> writers;
    for (int t = 0; t < Threads; ++t) {
        writers.emplace_back([&, t] {
            for (int i = 0; i < WritesEach && failures[t].empty(); ++i) {
                const std::string id = "w-" + std::to_string(t) + "-" + std::to_string(i);
                const bool refused = refusedAt(t, i);
                const bool clashes = clashesAt(t, i);
                try {
                    database->Write([&](SqlConnection& db) {
                        db.Prepare("INSERT INTO players(id, created_ms) VALUES(?1, 0)").Bind(id).Run();
                        if (refused) throw std::invalid_argument("refused " + id);
                        if (clashes) db.Prepare("INSERT INTO players(id, created_ms) VALUES('taken', 0)").Run();
                    });
                    if (refused || clashes) failures[t] = id + " was acknowledged";
                } catch (const std::invalid_argument& error) {
                    if (!refused || error.what() != "refused " + id) failures[t] = id + ": " + error.what();
                } catch (const std::exception& error) {
                    if (!clashes) failures[t] = id + " failed: " + error.what();
                }
                const bool kept = !refused && !clashes;
                if (failures[t].empty() && present(id) != (kept ? 1 : 0)) {
                    failures[t] = id + (kept ? " was not there once acknowledged" : " was kept");
                }
                // Now and then a pause, so commits of every size happen.
                if (i % 7 == t % 7) std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        });
    }
    for (auto& w : writers) w.join();
    for (int t = 0; t < Threads; ++t) EXPECT_EQ(failures[t], "") << "thread " << t;
    int64_t kept = 0;
    database->Read([&](SqlConnection& db) {
        auto& query = db.Prepare("SELECT count(*) FROM players WHERE id LIKE 'w-%'");
        if (query.Step()) kept = query.Int(0);
        query.Reset();
    });
    int64_t acknowledged = 0;
    for (int t = 0; t < Threads; ++t) {
        for (int i = 0; i < WritesEach; ++i) acknowledged += !refusedAt(t, i) && !clashesAt(t, i);
    }
    EXPECT_EQ(kept, acknowledged);
}

INSTANTIATE_TEST_SUITE_P(Store, StorageWrites, BothStores(), StoreParamName);

}  // namespace
}  // namespace Kestrune::Server::Tests
