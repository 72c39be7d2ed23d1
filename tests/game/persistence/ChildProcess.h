#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace Kestrune::Test {

struct ChildResult {
    int ExitCode = -1;  // -1 when it could not start or did not exit normally
    bool TimedOut = false;  // killed for taking longer than it was given
    std::string Out;
    std::string Err;
};

inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs a program (looked up in PATH unless the name has a slash) with its output kept in
// files of scratchDir; no shell is involved. One still running after `timeoutSeconds` is killed,
// so a child that hangs fails its test instead of stopping the run.
inline ChildResult RunChild(std::vector<std::string> args, const std::filesystem::path& scratchDir,
                            int timeoutSeconds = 120) {
    const auto outPath = scratchDir / "child.out", errPath = scratchDir / "child.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ChildResult result;
    pid_t pid;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return result;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    pid_t waited = 0;
    while ((waited = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (waited == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        result.TimedOut = true;
    } else if (waited == pid && WIFEXITED(status)) {
        result.ExitCode = WEXITSTATUS(status);
    }
    result.Out = ReadWholeFile(outPath);
    result.Err = ReadWholeFile(errPath);
    return result;
}

}  // namespace Kestrune::Test
