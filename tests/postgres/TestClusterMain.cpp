// test_postgres_cluster start|stop DIR: the throwaway PostgreSQL cluster that a test run shares.
// ctest runs "start" before the tests that use it and "stop" after them, also when they fail;
// "stop" also removes the private clusters tests made next to it (DIR-*), should one have died
// before its own clean-up.
#include <filesystem>
#include <iostream>
#include <string>

#include "server/PostgresCluster.h"

namespace {

constexpr int Skipped = 77;  // ctest's SKIP_RETURN_CODE

}  // namespace

int main(int argc, char** argv) {
    using Kestrune::Server::Tests::PostgresCluster;
    const std::string action = argc == 3 ? argv[1] : "";
    if (action != "start" && action != "stop") {
        std::cerr << "usage: test_postgres_cluster start|stop DIR" << std::endl;
        return 2;
    }
    const std::filesystem::path dir = argv[2];
    try {
        if (action == "start") {
            if (auto why = PostgresCluster::Unavailable()) {
                std::cout << "no PostgreSQL cluster for the tests: " << *why << "; they will be skipped" << std::endl;
                return Skipped;
            }
            PostgresCluster(dir).Create();
            std::cout << "test cluster running in " << dir.string() << std::endl;
            return 0;
        }
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(dir.parent_path(), ignored)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(dir.filename().string() + "-", 0) == 0) PostgresCluster(entry.path()).Destroy();
        }
        PostgresCluster(dir).Destroy();
        std::cout << "test cluster in " << dir.string() << " stopped and removed" << std::endl;
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "test_postgres_cluster: " << error.what() << std::endl;
        return 1;
    }
}
