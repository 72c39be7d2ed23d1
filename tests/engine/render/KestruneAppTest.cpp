// The game executable: its window under a virtual X display, its screenshot mode and its
// refusal to start without a display.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path Binary() {
    const char* dir = std::getenv("KESTRUNE_TEST_BIN_DIR");
    return dir ? fs::path(dir) / "app/kestrune/kestrune" : fs::path();
}

struct ProcessResult {
    int code = -1;
    std::string err;
};

// Runs a shell command line, capturing stderr; stdout is discarded.
ProcessResult Shell(const std::string& command) {
    fs::path errFile = fs::temp_directory_path() / ("kestrune-app-test-" + std::to_string(::getpid()) + ".err");
    int status = std::system((command + " >/dev/null 2>" + errFile.string()).c_str());
    ProcessResult r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    r.err = ss.str();
    fs::remove(errFile);
    return r;
}

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

class KestruneApp : public ::testing::Test {
protected:
    void SetUp() override {
        bin = Binary();
        if (bin.empty() || !fs::exists(bin)) GTEST_SKIP() << "kestrune binary not built (looked at " << bin << ")";
        data = fs::temp_directory_path() / ("kestrune-app-data-" + std::to_string(::getpid()));
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    std::string Cmd(const std::string& args) const {
        return Quote(bin) + " --data-dir " + Quote(data) + " " + args;
    }
    fs::path bin, data;
};

TEST_F(KestruneApp, WithoutADisplayItSaysSoInOneLineAndFails) {
    ProcessResult r = Shell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER KESTRUNE_AUDIO=silent " + Cmd("--scene gallery"));
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(KestruneApp, BadArgumentsAreRefusedClearly) {
    const struct {
        const char* args;
        const char* says;
    } cases[] = {{"--size 540by960 --screenshot x.png", "--size"},
                 {"--size 10x10 --screenshot x.png", "--size"},
                 {"--scene Nowhere --screenshot x.png", "no scene named"},
                 {"--after 2", "--after"}};
    for (const auto& c : cases) {
        ProcessResult r = Shell("KESTRUNE_AUDIO=silent " + Cmd(c.args));
        EXPECT_NE(r.code, 0) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    }
    EXPECT_EQ(Shell(Cmd("--help")).code, 0);
}

TEST_F(KestruneApp, ScreenshotModeNeedsNoDisplay) {
    fs::path png = data / "shot.png";
    ProcessResult r = Shell("env -u DISPLAY -u WAYLAND_DISPLAY " + Cmd("--scene gallery --size 270x480 --screenshot " + Quote(png) +
                                                            " --after 0.5"));
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(fs::exists(png));
    EXPECT_GT(fs::file_size(png), 10000u);
}

// A virtual X server of the test's own. -displayfd lets the server take a free display number
// itself, so tests and builds running side by side never race for one (xvfb-run -a can).
std::string WithOwnXServer(const fs::path& dir, const std::string& command) {
    fs::create_directories(dir);
    fs::path script = dir / "window-test.sh";
    std::ofstream(script) << "set -u\n"
                             "d=" << Quote(dir) << "\n"
                             "Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>\"$d/display\" 2>\"$d/xvfb.log\" &\n"
                             "x=$!\n"
                             "for i in $(seq 600); do [ -s \"$d/display\" ] && break; kill -0 $x 2>/dev/null || break; sleep 0.1; done\n"
                             "if [ ! -s \"$d/display\" ]; then echo \"Xvfb did not start: $(cat \"$d/xvfb.log\")\" >&2; kill $x 2>/dev/null; exit 97; fi\n"
                             "DISPLAY=:$(head -n1 \"$d/display\") " << command << "\n"
                             "rc=$?\n"
                             "kill $x 2>/dev/null; wait $x 2>/dev/null\n"
                             "exit $rc\n";
    return "bash " + Quote(script);
}

TEST_F(KestruneApp, WindowUnderXvfbRunsCappedAndClosesOnTheCloseEvent) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb): window test skipped";
    // The window closes itself after 3 s through the same event the close button sends. The
    // timeout leaves room for a sanitizer build on a small machine running other tests.
    // GL and X client libraries keep allocations until exit; leak checks belong to the other tests.
    ProcessResult r = Shell(WithOwnXServer(data, "ASAN_OPTIONS=detect_leaks=0 KESTRUNE_AUDIO=silent timeout 180 " +
                                                     Cmd("--offline --scene gallery --verbose --close-after 3")));
    ASSERT_EQ(r.code, 0) << r.err;
    std::smatch m;
    std::regex report(R"(closed after (\d+) frames in ([0-9.]+) s \([0-9.]+ fps, ([0-9.]+) fps after the first second)");
    ASSERT_TRUE(std::regex_search(r.err, m, report)) << r.err;
    double seconds = std::stod(m[2]), fps = std::stod(m[3]);
    EXPECT_GE(seconds, 2.9);
    std::smatch c;
    ASSERT_TRUE(std::regex_search(r.err, c, std::regex(R"(closed ([0-9.]+) s after its close request)"))) << r.err;
    // The next frame sees the event; a loaded machine may take a few frames' time.
    EXPECT_LT(std::stod(c[1]), 2.0) << r.err;
    // The frame cap holds (the loop never runs free). How fast it renders depends on the machine
    // and its load, so the rate itself is shown, not asserted; bench_ui_gallery measures frames.
    EXPECT_GT(std::stoi(m[1]), 0);
    EXPECT_LT(fps, 63.0) << r.err;
    std::printf("window ran at %.1f fps after the first second\n", fps);
}

}  // namespace
