#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "PostgresCluster.h"

namespace Kestrune::Server::Tests {

enum class Store { Sqlite, Postgres };

// For the tests run against both stores: INSTANTIATE_TEST_SUITE_P(Store, Suite, BothStores(), StoreParamName).
inline auto BothStores() { return ::testing::Values(Store::Sqlite, Store::Postgres); }
std::string StoreParamName(const ::testing::TestParamInfo<Store>& info);
const char* StoreName(Store store);

// A fresh, empty database of one store for one test: an SQLite file in a temporary folder, or a
// database of its own on the test run's PostgreSQL cluster, dropped afterwards.
class TestDatabase {
public:
    explicit TestDatabase(Store store);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // Why this store cannot be tested here (the test is then skipped), or nothing.
    const std::optional<std::string>& Unavailable() const { return m_Unavailable; }
    // For ServerOptions::DatabasePath and --db.
    const std::string& Location() const { return m_Location; }
    Store Kind() const { return m_Store; }
    // A temporary folder of the test's own, removed afterwards.
    const std::filesystem::path& Dir() const { return m_Dir; }

private:
    Store m_Store;
    std::filesystem::path m_Dir;
    std::optional<PostgresCluster> m_Cluster;
    std::string m_Name;
    std::string m_Location;
    std::optional<std::string> m_Unavailable;
};

// A fresh temporary folder, removed by the caller.
std::filesystem::path MakeTempDir(const std::string& prefix);

}  // namespace Kestrune::Server::Tests
