// Transactions of both stores as the requests use them: what a statement without rows did is seen
// by the statements after it and kept by the commit; a failure among such statements undoes the
// whole transaction, also when the work goes on or refuses after it; writes of one key that race
// each other all count.
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BackendFixture.h"
#include "server/ApiError.h"
#include "server/Database.h"

namespace Kestrune::Server::Tests {
namespace {

class StorageTransactions : public ::testing::TestWithParam<Store> {
protected:
    void SetUp() override {
        m_Location = std::make_unique<TestDatabase>(GetParam());
        if (auto why = m_Location->Unavailable()) GTEST_SKIP() << *why;
        m_Store = Open(1);
        m_Store->Write([](SqlConnection& db) {
            db.Execute("CREATE TABLE probe (k TEXT PRIMARY KEY, v BIGINT NOT NULL)");
            Insert(db, "a", 1);
        });
    }

    // One connection at most, so every transaction runs on the one the last one left behind.
    std::unique_ptr<Database> Open(size_t connections) const {
        ServerOptions options = TestServerOptions(m_Location->Location());
        options.DatabaseConnections = connections;
        return Database::Open(options);
    }

    static void Insert(SqlConnection& db, const std::string& key, int64_t value) {
        db.Prepare("INSERT INTO probe(k, v) VALUES(?1, ?2)").Bind(key, value).Run();
    }

    static int64_t Sum(SqlConnection& db) {
        auto& query = db.Prepare("SELECT COALESCE(SUM(v), 0) FROM probe");
        query.Step();
        const int64_t sum = query.Int(0);
        query.Reset();
        return sum;
    }

    int64_t Sum() {
        int64_t sum = 0;
        m_Store->Read([&](SqlConnection& db) { sum = Sum(db); });
        return sum;
    }

    std::unique_ptr<TestDatabase> m_Location;
    std::unique_ptr<Database> m_Store;
};

TEST_P(StorageTransactions, StatementsWithoutRowsAreSeenByTheNextOnesAndKeptByTheCommit) {
    int64_t seen = 0;
    m_Store->Write([&](SqlConnection& db) {
        Insert(db, "b", 2);
        Insert(db, "c", 4);
        seen = Sum(db);
        Insert(db, "d", 8);  // the last one goes with the commit
    });
    EXPECT_EQ(seen, 7);
    EXPECT_EQ(Sum(), 15);
    // A transaction that only ran statements without rows is committed as well.
    m_Store->WriteStatementChecked([](SqlConnection& db) { Insert(db, "e", 16); });
    EXPECT_EQ(Sum(), 31);
}

TEST_P(StorageTransactions, AFailingStatementWithoutRowsUndoesTheTransactionWhateverFollowsIt) {
    struct Case {
        const char* After;
        std::function<void(SqlConnection&)> Then;
    };
    const std::vector<Case> cases = {
        {"nothing (the commit)", [](SqlConnection&) {}},
        {"a statement without rows", [](SqlConnection& db) { Insert(db, "z", 1000); }},
        {"a query", [](SqlConnection& db) { Sum(db); }},
        {"a refusal", [](SqlConnection&) { throw ApiError(ApiErrorCode::InvalidParams, "refused after the failure"); }},
    };
    for (const Case& c : cases) {
        bool failed = false;
        try {
            m_Store->Write([&](SqlConnection& db) {
                Insert(db, "x", 100);
                Insert(db, "a", 10);  // "a" is taken
                c.Then(db);
            });
        } catch (const ApiError& error) {
            ADD_FAILURE() << "after " << c.After << ": the refusal hid the failure before it: " << error.what();
        } catch (const std::runtime_error&) {
            failed = true;
        }
        EXPECT_TRUE(failed) << "after " << c.After;
        // Nothing of it is kept, and the connection it failed on serves the next transaction.
        EXPECT_EQ(Sum(), 1) << "after " << c.After;
    }
    m_Store->Write([](SqlConnection& db) { Insert(db, "x", 100); });
    EXPECT_EQ(Sum(), 101);
}

TEST_P(StorageTransactions, ConcurrentFirstWritesOfOneRowAllCount) {
    // Each adds one to the row of its key, creating it when it is not there: the pattern of a
    // balance in a currency the account never held. Writers that create it at once collide on
    // its key; the one that loses runs again and adds to the row the other made.
    constexpr int Writers = 8;
    constexpr int AddsEach = 25;
    auto shared = Open(Writers);
    std::latch start(Writers);
    std::vector<std::string> failures(Writers);
    std::vector<std::thread> writers;
    for (int w = 0; w < Writers; ++w) {
        writers.emplace_back([&, w] {
            try {
                // All connections open, all writers start together: none is done before the others begin.
                shared->Read([&](SqlConnection&) { start.arrive_and_wait(); });
                for (int i = 0; i < AddsEach; ++i) {
                    shared->WriteStatementChecked([](SqlConnection& db) {
                        auto& add = db.Prepare("UPDATE probe SET v = v + 1 WHERE k = ?1 RETURNING v");
                        const bool found = add.Bind("n").Step();
                        add.Reset();
                        if (!found) Insert(db, "n", 1);
                    });
                }
            } catch (const std::exception& error) {
                failures[w] = error.what();
            }
        });
    }
    for (auto& t : writers) t.join();
    for (int w = 0; w < Writers; ++w) EXPECT_EQ(failures[w], "") << "writer " << w;
    EXPECT_EQ(Sum(), 1 + Writers * AddsEach);
}

INSTANTIATE_TEST_SUITE_P(Store, StorageTransactions, BothStores(), StoreParamName);

}  // namespace
}  // namespace Kestrune::Server::Tests
