#include "ServerProcess.h"

#include <algorithm>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "server/TitleData.h"

extern char** environ;

namespace Kestrune::Server::Tests {

ServerProcess::ServerProcess(const std::string& binary, const std::string& database, const std::string& synchronous,
                             const std::vector<std::string>& moreArgs) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    std::string title = TitleData::DefaultFile();
    std::vector<std::string> args = {binary, "--listen", "127.0.0.1:0",  "--db",         database,
                                     "--title", title,    "--synchronous", synchronous,
                                     // the tests' load is made of the client's own currency calls
                                     "--dev-client-economy"};
    args.insert(args.end(), moreArgs.begin(), moreArgs.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    m_Pid = fork();
    if (m_Pid == 0) {
        // Only async-signal-safe calls until exec. Should the test die without its clean-up, the
        // server goes with it instead of holding the test runner's output open.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execve(binary.c_str(), argv.data(), environ);
        _exit(127);
    }
    close(pipeFds[1]);
    m_Out = pipeFds[0];
    if (m_Pid > 0) ReadPort();
}

ServerProcess::~ServerProcess() {
    Kill();
    if (m_Out >= 0) close(m_Out);
}

void ServerProcess::Kill() {
    if (m_Pid <= 0) return;
    kill(m_Pid, SIGKILL);
    int status = 0;
    waitpid(m_Pid, &status, 0);
    m_Pid = -1;
}

std::string ServerProcess::Binary() {
    const char* dir = std::getenv("KESTRUNE_TEST_BIN_DIR");
    return dir ? std::string(dir) + "/app/kestrune-server/kestrune-server" : std::string();
}

void ServerProcess::ReadPort() {
    std::string text;
    // The address line, then the online port's line, which the server prints right after it.
    auto lines = [&] { return std::count(text.begin(), text.end(), '\n'); };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline && lines() < 2) {
        pollfd fd{m_Out, POLLIN, 0};
        if (poll(&fd, 1, 200) <= 0) {
            if (lines() == 1) break;
            continue;
        }
        char buffer[256];
        ssize_t n = read(m_Out, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    const std::string first = text.substr(0, text.find('\n'));
    auto colon = first.rfind(':');
    if (first.rfind("listening on http://127.0.0.1:", 0) == 0 && colon != std::string::npos) {
        m_Port = std::atoi(first.c_str() + colon + 1);
    }
    const std::string online = "online play on ws://127.0.0.1:";
    if (const auto at = text.find(online); at != std::string::npos) m_OnlinePort = std::atoi(text.c_str() + at + online.size());
}

}  // namespace Kestrune::Server::Tests
