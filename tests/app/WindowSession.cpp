/*
 * Runs the game in a virtual X server of its own and drives it as a person would, through xdotool.
 * Launch starts Xvfb, then the game on that display, and waits for its window; clicks, typing and
 * pictures need the window id found there. What the game does is read back from its JSON-lines
 * trace, which the waiting methods parse again on every poll. Failures come back as false or
 * nullopt, with Launch leaving its reason in m_Error. Stop ends both processes.
 */
#include "WindowSession.h"

#include <cctype>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace Kestrune::TestSupport {

namespace fs = std::filesystem;

namespace {

// Wraps a string for the shell. A quote inside closes the string, adds an escaped quote and opens
// it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

bool ToolThere(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

// Waits for a child for up to `seconds`; true when it ended.
bool WaitChild(int pid, double seconds) {
    const auto until = WindowSession::Clock::now() + std::chrono::duration<double>(seconds);
    while (WindowSession::Clock::now() < until) {
        int status = 0;
        // WNOHANG gives 0 while the child still runs; getting its pid back also reaps it, so no
        // zombie stays behind.
        if (::waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Asks with `signal`, then forces with SIGKILL once `grace` seconds have passed. The guard matters
// because kill() with 0 or -1 reaches a whole group of processes instead of one child.
void EndChild(int& pid, int signal, double grace) {
    if (pid <= 0) return;
    ::kill(pid, signal);
    if (!WaitChild(pid, grace)) {
        ::kill(pid, SIGKILL);
        WaitChild(pid, 5);
    }
    // Clearing the caller's pid makes a second Stop do nothing and keeps a reused pid from being
    // signalled.
    pid = -1;
}

}  // namespace

// Matches the exact name or whole trailing parts of the path. For "Choices/Friends/Join Room",
// "Friends/Join Room" fits, but "Room" does not: the character before it is a space, not a slash.
bool TappableMatches(const nlohmann::json& item, const std::string& suffix) {
    const std::string path = item.value("path", ""), name = item.value("name", "");
    if (name == suffix) return true;
    return path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0 &&
           (path.size() == suffix.size() || path[path.size() - suffix.size() - 1] == '/');
}

// Empty when every tool listed is found; otherwise the names joined as in "Xvfb, xwd", ready for a
// skip message.
std::string WindowSession::MissingTools() {
    std::string missing;
    for (const char* tool : {"Xvfb", "xdotool", "xwd", "xwdtopnm", "pnmtopng"})
        if (!ToolThere(tool)) missing += std::string(missing.empty() ? "" : ", ") + tool;
    return missing;
}

WindowSession::WindowSession(fs::path dir, fs::path game) : m_Dir(std::move(dir)), m_Game(std::move(game)) {
    fs::create_directories(m_Dir);
    m_Trace = m_Dir / "trace.jsonl";
}

WindowSession::~WindowSession() { Stop(); }

bool WindowSession::Launch(const std::vector<std::string>& gameArgs) {
    int fds[2];
    // The comma operator stores the message and then returns false; the other failures here use
    // the same form.
    if (::pipe(fds) != 0) return m_Error = "pipe failed", false;
    m_XPid = ::fork();
    if (m_XPid == 0) {
        ::close(fds[0]);
        int log = ::open((m_Dir / "xvfb.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) ::dup2(log, 2);
        std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x1024x24",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // -displayfd: the server picks a free display number itself and writes it here.
    std::string number;
    // The parent has closed its own write end, so if Xvfb dies without writing, the read meets end
    // of file and `number` stays empty instead of blocking for ever.
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) return m_Error = "Xvfb did not start (see " + (m_Dir / "xvfb.log").string() + ")", false;
    m_Display = std::stoi(number);

    m_GamePid = ::fork();
    if (m_GamePid == 0) {
        ::setenv("DISPLAY", Display().c_str(), 1);
        ::setenv("KESTRUNE_AUDIO", "silent", 1);
        // X and GL client libraries keep allocations until exit; leak checks belong to other tests.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        int err = ::open((m_Dir / "game.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) ::dup2(err, 2);
        int out = ::open("/dev/null", O_WRONLY);
        if (out >= 0) ::dup2(out, 1);
        std::vector<std::string> args = {m_Game.string(), "--data-dir", (m_Dir / "data").string(), "--trace",
                                         m_Trace.string()};
        args.insert(args.end(), gameArgs.begin(), gameArgs.end());
        std::vector<char*> argv;
        // argv points into the strings of `args`, so the pointers are taken only after the last
        // insert, which could move them.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // The window, once mapped.
    const auto until = Clock::now() + std::chrono::seconds(60);
    // Each round looks for the window and also checks that the game still lives, so a crash at
    // start is reported at once rather than after 60 seconds.
    while (Clock::now() < until && m_Window.empty()) {
        m_Window = Capture("xdotool search --onlyvisible --name '^Kestrune$' 2>/dev/null | head -n1");
        while (!m_Window.empty() && (m_Window.back() == '\n' || m_Window.back() == ' ')) m_Window.pop_back();
        int status = 0;
        if (::waitpid(m_GamePid, &status, WNOHANG) == m_GamePid) {
            // The child was reaped just now, so Stop must not signal this pid.
            m_GamePid = -1;
            return m_Error = "the game ended at start: " + GameErrors(), false;
        }
        if (m_Window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (m_Window.empty()) return m_Error = "no game window appeared", false;
    return true;
}

// Reads the whole trace anew on each call; a trace that does not exist yet gives an empty list.
std::vector<WindowSession::Json> WindowSession::Lines() {
    std::vector<Json> out;
    std::ifstream in(m_Trace);
    for (std::string line; std::getline(in, line);) {
        // The last line may still be being written.
        auto j = Json::parse(line, nullptr, false);
        if (!j.is_discarded()) out.push_back(std::move(j));
    }
    return out;
}

// Looks at least once, even with `seconds` at 0. Every round tests all lines from `from` again, so
// `match` may see the same line many times and should have no side effects.
std::optional<size_t> WindowSession::WaitFor(const std::function<bool(const Json&)>& match, double seconds, size_t from) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    do {
        auto lines = Lines();
        for (size_t i = from; i < lines.size(); ++i)
            if (match(lines[i])) return i;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (Clock::now() < until);
    return std::nullopt;
}

std::optional<size_t> WindowSession::WaitForEvent(const std::string& e, double seconds, size_t from, const std::string& seat) {
    return WaitFor([&](const Json& j) { return j.value("e", "") == e && (seat.empty() || j.value("seat", "") == seat); },
                   seconds, from);
}

std::optional<WindowSession::Json> WindowSession::WaitForTappable(const std::string& pathSuffix, double seconds) {
    return WaitForTappableWhere([&](const Json& item) { return TappableMatches(item, pathSuffix); }, seconds);
}

std::optional<WindowSession::Json> WindowSession::WaitForTappableWhere(const std::function<bool(const Json&)>& match,
                                                                       double seconds, size_t from) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    do {
        auto lines = Lines();
        // Only the latest list counts: it is what the screen offers now.
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            // Turns the reverse iterator into a line index: with 10 lines, the first step gives 10
            // - 1 = 9. Lists older than `from` do not count.
            if (static_cast<size_t>(lines.rend() - it) - 1 < from) break;
            // A scene line newer than the last list means that list belongs to the scene before,
            // so wait for a new one.
            if (it->value("e", "") == "scene") break;
            if (it->value("e", "") != "tappables") continue;
            for (const auto& item : (*it)["items"])
                if (match(item)) return item;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (Clock::now() < until);
    return std::nullopt;
}

// The coordinates count from the window's corner, and the button is held for 0.08 seconds between
// press and release.
bool WindowSession::Click(int x, int y) {
    return Run("xdotool mousemove --window " + m_Window + " " + std::to_string(x) + " " + std::to_string(y) +
               " mousedown 1 sleep 0.08 mouseup 1");
}

// The text goes into a shell command unquoted, so anything but letters and digits is refused
// before a key is sent.
bool WindowSession::Type(const std::string& text) {
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return Run("xdotool type --window " + m_Window + " --delay 80 " + text);
}

bool WindowSession::Click(const Json& item) { return Click(item.value("x", 0), item.value("y", 0)); }

// True means the click was sent, not that the game acted on it; callers wait for a trace line to
// learn that.
bool WindowSession::Tap(const std::string& pathSuffix, double seconds) {
    auto item = WaitForTappable(pathSuffix, seconds);
    return item && Click(*item);
}

bool WindowSession::Shot(const fs::path& png) {
    fs::create_directories(png.parent_path());
    // The picture is written under a temporary name and renamed when good, so a failed grab leaves
    // no broken file at `png`.
    fs::path tmp = png;
    tmp += ".tmp";
    // A window that is being redrawn can refuse a grab now and then: try again shortly after.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The whole screen, cut to the window: a grab of the window alone comes in the window's
        // own visual, whose colour masks the converter misreads.
        const std::string geometry = Capture("xdotool getwindowgeometry --shell " + m_Window);
        // Picks one value out of KEY=value lines: "X=12" followed by a newline gives "12". A
        // missing key gives "0".
        auto field = [&](const std::string& key) {
            auto at = geometry.find(key + "=");
            return at == std::string::npos ? std::string("0") : geometry.substr(at + key.size() + 1, geometry.find('\n', at) - at - key.size() - 1);
        };
        const std::string cut = "pamcut -left " + field("X") + " -top " + field("Y") + " -width " + field("WIDTH") +
                                " -height " + field("HEIGHT");
        // A pipeline's exit status is that of its last command, so a failed grab further up can go
        // unnoticed; the size check catches output too small to be a picture.
        if (Run("xwd -silent -root | xwdtopnm | " + cut + " | pnmtopng > " + Quote(tmp.string())) &&
            fs::file_size(tmp) > 1000) {
            fs::rename(tmp, png);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

// The last scene line wins; empty when the trace has none yet.
std::string WindowSession::Scene() {
    std::string scene;
    for (const auto& j : Lines())
        if (j.value("e", "") == "scene") scene = j.value("name", "");
    return scene;
}

void WindowSession::Stop() {
    // The game goes first, while the display it is connected to is still there.
    EndChild(m_GamePid, SIGTERM, 20);
    EndChild(m_XPid, SIGTERM, 5);
}

std::string WindowSession::GameErrors() const {
    std::ifstream in(m_Dir / "game.err");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool WindowSession::Run(const std::string& command) {
    // The parentheses make the redirection cover the whole command, not just its last part.
    return std::system(("export DISPLAY=" + Display() + "; (" + command + ") >/dev/null 2>&1").c_str()) == 0;
}

// Returns what the command printed and ignores its exit status; if it cannot be started, the
// result is empty.
std::string WindowSession::Capture(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(("export DISPLAY=" + Display() + "; " + command).c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        ::pclose(p);
    }
    return out;
}

}  // namespace Kestrune::TestSupport
