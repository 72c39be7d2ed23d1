#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Kestrune::Server::Tests {

// A throwaway PostgreSQL cluster for the tests and benchmarks: initdb and pg_ctl of the installed
// server (pg_config --bindir, else /usr/lib/postgresql/*/bin), listening only on a Unix socket in
// its own folder. initdb and pg_ctl refuse to run as root, so as root the folder is given to the
// postgres user and both are run through runuser. The cluster runs in a session of its own, so
// KillAll reaches every process of it and nothing else. Commits are synced as in production
// (with commit_delay, as a server for many small commits is set up).
class PostgresCluster {
public:
    explicit PostgresCluster(std::filesystem::path dir) : m_Dir(std::move(dir)) {}

    // The cluster the test run shares, when it runs; else nothing, and why not in `whyNot`.
    static std::optional<PostgresCluster> Shared(std::string& whyNot);
    // Why no cluster can be made on this machine, or nothing when one can.
    static std::optional<std::string> Unavailable();

    // A new cluster in the folder (anything there before is removed), started. Throws
    // std::runtime_error with pg_ctl's log when that fails.
    void Create();
    void Start();
    // Stops it (fast shutdown, then immediate), if it runs.
    void Stop();
    // SIGKILL to the cluster's whole process group, as a machine crash would leave it.
    void KillAll();
    bool IsRunning() const;
    // Stops it and removes the folder.
    void Destroy();

    // A URI of the database `name` on this cluster, for --db.
    std::string Uri(const std::string& name) const;
    // Runs one statement as the cluster's owner on the "postgres" database.
    void Execute(const std::string& sql) const;

    const std::filesystem::path& Dir() const { return m_Dir; }

    static constexpr int Port = 5432;  // only names the socket in Dir()

private:
    std::filesystem::path Data() const { return m_Dir / "data"; }
    void RunTool(const std::string& tool, const std::vector<std::string>& args) const;

    std::filesystem::path m_Dir;
};

}  // namespace Kestrune::Server::Tests
