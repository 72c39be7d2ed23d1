// Whole-process start-up of the game against a local backend on loopback:
//  - LaunchToFirstSplashFrame: from spawning kestrune to its exit after drawing the splash's
//    first frame offscreen (process start, stores, backend client, scene build, one frame, PNG);
//  - LaunchToStartRemembered: from spawning kestrune with a remembered Facebook sign-in to the
//    trace line that the Start scene loaded (silent sign-in and the cloud load included).
// The game runs at fixed steps offscreen, so the splash's own waits (1 to 2 s after the store
// check, 4 to 5 s without network) pass in frames, not in real time: the figures are the work
// the game does; a player waits the drawn delay on top.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/CredentialStore.h"
#include "game/persistence/DataFolder.h"
#include "platform/FacebookClient.h"
#include "server/BackendServer.h"
#include "server/TitleData.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path GameProgram() {
    // bench/bench_launch_to_start beside app/kestrune/kestrune in the build folder.
    return fs::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "kestrune" / "kestrune";
}

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&quiet);
    return pid;
}

bool FileHas(const fs::path& file, const std::string& text) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.find(text) != std::string::npos) return true;
    return false;
}

class Setup {
public:
    Setup() {
        std::random_device random;
        m_Dir = fs::temp_directory_path() / ("kestrune-bench-launch-" + std::to_string(random()));
        fs::create_directories(m_Dir);
        Kestrune::Server::ServerOptions options;
        options.DatabasePath = (m_Dir / "backend.sqlite").string();
        options.TitleFile = Kestrune::Server::TitleData::DefaultFile();
        m_Server = std::make_unique<Kestrune::Server::BackendServer>(options);
        m_Server->Start();
        Url = "http://127.0.0.1:" + std::to_string(m_Server->Port());

        // A player who signed in with Facebook on this device before.
        httplib::Client client("127.0.0.1", m_Server->Port());
        auto reply = client.Post("/provider/facebook/login", R"({"name":"Bench Player"})", "application/json");
        const std::string token = nlohmann::json::parse(reply->body).at("access_token");
        Remembered = m_Dir / "remembered";
        Kestrune::Engine::CredentialStore store(Kestrune::DataPersistence::DataFolder::CredentialFile(Remembered));
        store.Set(Kestrune::Platform::FacebookClient::AccessTokenKey, token);
        store.Flush();
    }
    ~Setup() {
        m_Server->Stop();
        std::error_code ignored;
        fs::remove_all(m_Dir, ignored);
    }
    fs::path Dir() const { return m_Dir; }

    std::string Url;
    fs::path Remembered;

private:
    fs::path m_Dir;
    std::unique_ptr<Kestrune::Server::BackendServer> m_Server;
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

void LaunchToFirstSplashFrame(benchmark::State& state) {
    Setup& s = Shared();
    const fs::path data = s.Dir() / "first";
    for (auto _ : state) {
        const auto start = Clock::now();
        pid_t pid = Spawn({GameProgram().string(), "--data-dir", data.string(), "--backend", s.Url, "--screenshot",
                           (s.Dir() / "splash.png").string(), "--after", "0"});
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("kestrune did not draw the splash");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(LaunchToFirstSplashFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void LaunchToStartRemembered(benchmark::State& state) {
    Setup& s = Shared();
    const fs::path trace = s.Dir() / "trace.jsonl";
    for (auto _ : state) {
        fs::remove(trace);
        const auto start = Clock::now();
        pid_t pid = Spawn({GameProgram().string(), "--data-dir", s.Remembered.string(), "--backend", s.Url, "--trace",
                           trace.string(), "--screenshot", (s.Dir() / "start.png").string(), "--after", "30"});
        bool reached = false;
        while (pid > 0 && Clock::now() - start < std::chrono::seconds(60)) {
            if (FileHas(trace, "\"name\":\"3. Start\"")) {
                reached = true;
                break;
            }
            if (FileHas(trace, "\"name\":\"2. Login\"")) break;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (!reached) {
            state.SkipWithError("the remembered sign-in did not reach Start");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(LaunchToStartRemembered)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
