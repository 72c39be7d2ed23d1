/*
 * Runs a private PostgreSQL server by launching the installed command line tools as child
 * processes, with a folder as the only link between calls. Create checks the machine, clears the
 * folder, runs initdb, appends settings and calls Start. IsRunning and KillAll find the server
 * through the pid in data/postmaster.pid, so an object built on the same folder can control a
 * server that another process started. RunTool turns a failing tool into an exception carrying its
 * logs, which Stop catches to fall back on KillAll. Uri and Execute need a started server.
 */
#include "PostgresCluster.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace Kestrune::Server::Tests {

namespace {

constexpr const char* Owner = "postgres";
constexpr const char* Superuser = "kestrune";

// Runs argv, its output to `log`; returns the exit status (-1 when it could not run).
int Spawn(const std::vector<std::string>& args, const std::filesystem::path& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The file actions run in the order they are added, so stdout has to point at the log before
    // stderr is duplicated from it. O_APPEND keeps the output of earlier runs of the same tool.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // posix_spawnp takes mutable char pointers, so argv points into this copy, which has to
    // outlive the call.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    // A signal can interrupt the wait while the child still runs; only that case is retried.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal has no exit status and also gives -1, so callers need only
    // compare with 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<std::filesystem::path> BinDir() {
    std::array<char, 512> buffer{};
    // Without pg_config the pipe yields no text, and the search goes on in the fixed folder below.
    if (FILE* pipe = popen("pg_config --bindir 2>/dev/null", "r")) {
        std::string out;
        while (fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
        pclose(pipe);
        while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
        // pg_config can name a folder that lacks the server's tools, so initdb itself has to be
        // there.
        if (!out.empty() && std::filesystem::exists(std::filesystem::path(out) / "initdb")) return out;
    }
    std::error_code ignored;
    // With the error_code overload a missing folder gives an empty range instead of an exception.
    // Entries come in no set order, so with several versions installed the first one met is used.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored)) {
        if (std::filesystem::exists(entry.path() / "bin" / "initdb")) return entry.path() / "bin";
    }
    return std::nullopt;
}

bool AsRoot() { return geteuid() == 0; }

}  // namespace

std::optional<std::string> PostgresCluster::Unavailable() {
    if (!BinDir()) return "the PostgreSQL server is not installed (no initdb from pg_config --bindir or /usr/lib/postgresql)";
    if (AsRoot() && !getpwnam(Owner)) return "running as root, and there is no postgres user to run the cluster as";
    if (AsRoot() && Spawn({"runuser", "--help"}, "/dev/null") != 0) return "running as root, and runuser is missing";
    return std::nullopt;
}

void PostgresCluster::RunTool(const std::string& tool, const std::vector<std::string>& args) const {
    std::vector<std::string> command;
    // setsid: the server started by pg_ctl leads a process group of its own.
    if (AsRoot()) command = {"runuser", "-u", Owner, "--"};
    // setsid forks when it already leads a process group; --wait makes it stay and pass on the
    // tool's exit status, which the check below depends on.
    command.push_back("setsid");
    command.push_back("--wait");
    // The optional is dereferenced unchecked, so a machine without initdb has to be ruled out
    // beforehand, as Create does through Unavailable.
    command.push_back((*BinDir() / tool).string());
    command.insert(command.end(), args.begin(), args.end());
    // Spawn opens this log before runuser changes the user, so the log belongs to the caller's
    // user. The folder has to exist by now.
    const std::filesystem::path log = m_Dir / (tool + ".log");
    if (Spawn(command, log) != 0) {
        throw std::runtime_error(tool + " failed in " + m_Dir.string() + ":\n" + ReadAll(log) + ReadAll(m_Dir / "server.log"));
    }
}

void PostgresCluster::Create() {
    if (auto why = Unavailable()) throw std::runtime_error(*why);
    // initdb refuses a data folder that has content, so an earlier cluster is stopped and removed
    // first.
    Destroy();
    std::filesystem::create_directories(m_Dir);
    if (AsRoot()) {
        passwd* owner = getpwnam(Owner);
        // initdb runs as the other user and creates the data folder in here, so the ownership has
        // to change before it starts.
        if (chown(m_Dir.c_str(), owner->pw_uid, owner->pw_gid) != 0) throw std::runtime_error("chown " + m_Dir.string());
    }
    // Connections need no password, which is why Uri carries none, and the superuser made here is
    // the one Uri names.
    RunTool("initdb", {"-D", Data().string(), "-A", "trust", "-U", Superuser, "-E", "UTF8", "--no-sync"});
    // Room for several servers' pools; the socket alone, in the cluster's folder. Commits waiting
    // at once share one sync anyway; commit_delay would hold each sync back to gather more, which
    // only pays on a disk whose sync takes milliseconds (this one's takes about 0.1 ms).
    std::ofstream conf(Data() / "postgresql.conf", std::ios::app);
    conf << "listen_addresses = ''\nunix_socket_directories = '" << m_Dir.string() << "'\nport = " << Port
         << "\nmax_connections = 300\nshared_buffers = 128MB\ncommit_delay = 0\ncommit_siblings = 4\n";
    // Closing flushes the settings to disk before the server reads them.
    conf.close();
    Start();
}

void PostgresCluster::Start() {
    // With -w pg_ctl returns once the server is ready, or fails after 60 seconds, so a caller can
    // connect right away.
    RunTool("pg_ctl", {"-D", Data().string(), "-l", (m_Dir / "server.log").string(), "-w", "-t", "60", "start"});
}

bool PostgresCluster::IsRunning() const {
    std::ifstream pidFile(Data() / "postmaster.pid");
    pid_t pid = 0;
    // The first line of postmaster.pid is the server's pid. Signal 0 delivers nothing and only
    // tells whether the process exists and may be signalled; a missing file gives false.
    return pidFile >> pid && pid > 0 && kill(pid, 0) == 0;
}

void PostgresCluster::Stop() {
    if (!IsRunning()) return;
    try {
        // Fast mode disconnects clients instead of waiting for them. If the server is still up
        // after 30 seconds pg_ctl fails, RunTool throws and the handler kills it.
        RunTool("pg_ctl", {"-D", Data().string(), "-m", "fast", "-w", "-t", "30", "stop"});
    } catch (const std::exception&) {
        KillAll();
    }
}

void PostgresCluster::KillAll() {
    std::ifstream pidFile(Data() / "postmaster.pid");
    pid_t pid = 0;
    if (!(pidFile >> pid) || pid <= 0) return;
    const pid_t group = getpgid(pid);
    if (group <= 0 || group == getpgrp()) return;  // never this process's own group
    // A negative pid addresses a process group. The loop then waits up to 5 seconds (500 times 10
    // ms) for the server process to be gone, so the folder can be reused or removed.
    kill(-group, SIGKILL);
    for (int i = 0; i < 500 && kill(pid, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void PostgresCluster::Destroy() {
    std::error_code ignored;
    if (std::filesystem::exists(Data(), ignored)) Stop();
    std::filesystem::remove_all(m_Dir, ignored);
}

std::optional<PostgresCluster> PostgresCluster::Shared(std::string& whyNot) {
#ifdef KESTRUNE_TEST_POSTGRES_DIR
    // This only looks for a server in the folder fixed at build time and never starts one.
    PostgresCluster cluster{std::filesystem::path(KESTRUNE_TEST_POSTGRES_DIR)};
    if (cluster.IsRunning()) return cluster;
    whyNot = "no test cluster runs in " + cluster.Dir().string() +
             " (ctest starts it first, with the test postgres_cluster_start)";
    if (auto why = Unavailable()) whyNot += ": " + *why;
#else
    whyNot = "the PostgreSQL tests are off in this build (KESTRUNE_TEST_POSTGRES=OFF); they run in the optimised one";
#endif
    return std::nullopt;
}

std::string PostgresCluster::Uri(const std::string& name) const {
    return "postgresql:///" + name + "?host=" + m_Dir.string() + "&port=" + std::to_string(Port) + "&user=" + Superuser;
}

void PostgresCluster::Execute(const std::string& sql) const {
    PGconn* connection = PQconnectdb(Uri("postgres").c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        // The text belongs to the connection, so it is copied before PQfinish frees it.
        std::string message = PQerrorMessage(connection);
        PQfinish(connection);
        throw std::runtime_error("cannot reach the test cluster in " + m_Dir.string() + ": " + message);
    }
    PGresult* result = PQexec(connection, sql.c_str());
    // Statements that return rows and those that do not report success differently, so both count.
    // An empty statement is neither and throws.
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    std::string message = ok ? "" : PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(connection);
    if (!ok) throw std::runtime_error(sql + ": " + message);
}

}  // namespace Kestrune::Server::Tests
