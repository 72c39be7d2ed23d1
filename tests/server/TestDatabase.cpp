/*
 * Gives a test its own temporary folder and, depending on the store, either a file path inside it
 * or a newly created PostgreSQL database. The constructor records what it made so that the
 * destructor can undo it. Without a cluster, the reason is kept and the location stays empty, so
 * Unavailable() has to be checked first.
 */
#include "TestDatabase.h"

#include <random>

namespace Kestrune::Server::Tests {

std::filesystem::path MakeTempDir(const std::string& prefix) {
    std::random_device random;
    auto dir = std::filesystem::temp_directory_path() /
               (prefix + "-" + std::to_string(random()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(dir);
    return dir;
}

const char* StoreName(Store store) { return store == Store::Sqlite ? "sqlite" : "postgresql"; }

std::string StoreParamName(const ::testing::TestParamInfo<Store>& info) { return StoreName(info.param); }

TestDatabase::TestDatabase(Store store) : m_Store(store), m_Dir(MakeTempDir("kestrune-server-test")) {
    if (store == Store::Sqlite) {
        m_Location = (m_Dir / "backend.sqlite").string();
        return;
    }
    std::string whyNot;
    m_Cluster = PostgresCluster::Shared(whyNot);
    if (!m_Cluster) {
        m_Unavailable = "PostgreSQL: " + whyNot;
        return;
    }
    std::random_device random;
    m_Name = "test_" + std::to_string(random()) + "_" + std::to_string(random());
    m_Cluster->Execute("CREATE DATABASE " + m_Name);
    m_Location = m_Cluster->Uri(m_Name);
}

TestDatabase::~TestDatabase() {
    // The name is empty for SQLite and without a cluster, leaving only the folder to remove.
    if (m_Cluster && !m_Name.empty()) {
        // An exception leaving a destructor would end the process.
        try {
            m_Cluster->Execute("DROP DATABASE IF EXISTS " + m_Name + " WITH (FORCE)");
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_Dir, ignored);
}

}  // namespace Kestrune::Server::Tests
