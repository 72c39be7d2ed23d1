// kestrune --script and --list-ui: flows played against the real game, offscreen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct Output {
    // Stays -1 unless the command ended with an exit code of its own.
    int code = -1;
    std::string out, err;
};

// Runs the game through the shell and waits for it to end, with both output streams sent to files
// in `dir`. Every run in a test shares `dir`/data, so a later run sees what an earlier one saved,
// while out.txt and err.txt are overwritten.
Output RunGame(const std::string& args, const fs::path& dir) {
    const fs::path out = dir / "out.txt", err = dir / "err.txt";
    const char* bin = std::getenv("KESTRUNE_TEST_BIN_DIR");
    // `args` is pasted in as it stands, so callers must put quotes round any paths in it
    // themselves.
    const std::string cmd = "KESTRUNE_AUDIO=silent '" + (fs::path(bin) / "app/kestrune/kestrune").string() +
                            "' --data-dir '" + (dir / "data").string() + "' --offline " + args + " >'" + out.string() +
                            "' 2>'" + err.string() + "'";
    const int status = std::system(cmd.c_str());
    auto read = [](const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(out), read(err)};
}

// Gives each test a scratch folder and skips it when the game is not built. Since the skip also
// covers an unset KESTRUNE_TEST_BIN_DIR, test bodies and RunGame can use the variable without
// checking it again.
class ScriptRun : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("KESTRUNE_TEST_BIN_DIR");
        if (!bin || !fs::exists(fs::path(bin) / "app/kestrune/kestrune")) GTEST_SKIP() << "kestrune is not built";
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("kestrune-script-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        // TearDown also runs after a skip, when `dir` is still empty; the error_code form keeps a
        // failed removal from throwing.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

// The menu's set-up popup opened by name and closed again, a picture at each step; the trace
// shows both clicks and the menu offering what it offered before.
TEST_F(ScriptRun, APopupOpenedAndClosedWithAPictureAtEachStep) {
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before the game opens it. Each picture is taken 0.1 s before the next action, and about 0.9
    // s after the previous tap, which leaves the popup time to open or close.
    std::ofstream(dir / "flow.txt") << "at 0.5 shot " << (dir / "1-menu.png").string() << "\n"
                                    << "at 0.6 tap Play vs bots\n"
                                    << "at 1.5 shot " << (dir / "2-popup.png").string() << "\n"
                                    << "at 1.6 tap Back\n"
                                    << "at 2.5 shot " << (dir / "3-menu.png").string() << "\n"
                                    << "at 2.6 quit\n";
    const Output r = RunGame("--scene start --offscreen --script '" + (dir / "flow.txt").string() + "' --trace '" +
                             (dir / "trace.jsonl").string() + "'",
                         dir);
    ASSERT_EQ(r.code, 0) << r.err;
    for (const char* png : {"1-menu.png", "2-popup.png", "3-menu.png"}) {
        ASSERT_TRUE(fs::exists(dir / png)) << png;
        // The size floor catches a picture that was written but holds next to nothing.
        EXPECT_GT(fs::file_size(dir / png), 10000u) << png;
    }
    std::vector<std::string> clicks, lists;
    std::ifstream trace(dir / "trace.jsonl");
    for (std::string line; std::getline(trace, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        // A line that is not whole JSON is passed over, as reading a key from it would fail.
        if (j.is_discarded()) continue;
        if (j["e"] == "click") clicks.push_back(j["path"]);
        if (j["e"] == "tappables") lists.push_back(j["items"].dump());
    }
    // The script taps by short name but the trace records full paths. Comparing the whole list
    // also proves that there were exactly two clicks, in this order.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Start Canvas/Tab Contents/Home Content/Play vs bots", "Match Setup/Content/Body/Back"}));
    // At least one list each for the menu, the popup and the menu again; without this, a single
    // list would be compared with itself below.
    ASSERT_GE(lists.size(), 3u);
    EXPECT_EQ(lists.front(), lists.back()) << "the menu offers again what it offered before the popup";
}

TEST_F(ScriptRun, AStepThatCannotBeDoneOrABadScriptIsReported) {
    // The tap is on the script's first line, which is the line number the message has to give.
    std::ofstream(dir / "missing.txt") << "at 0.2 tap Nowhere\nat 0.3 quit\n";
    Output r = RunGame("--scene start --offscreen --script '" + (dir / "missing.txt").string() + "'", dir);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("line 1: nothing named \"Nowhere\""), std::string::npos) << r.err;

    // "dance" is no known action. A script that cannot be read has its own exit code, 2, while the
    // step that failed above is only required to end with something other than 0.
    std::ofstream(dir / "bad.txt") << "at 1 dance\n";
    r = RunGame("--scene start --offscreen --script '" + (dir / "bad.txt").string() + "'", dir);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("line 1"), std::string::npos) << r.err;
}

TEST_F(ScriptRun, ListUiNamesWhatCanBeTappedOnAScene) {
    const Output r = RunGame("--scene start --list-ui", dir);
    ASSERT_EQ(r.code, 0) << r.err;
    // The tabs are part of what is checked: the name comes first, then the full path, then at
    // least one more column.
    EXPECT_NE(r.out.find("Play vs bots\tStart Canvas/Tab Contents/Home Content/Play vs bots\t"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Pass and play\t"), std::string::npos) << r.out;
}

// The headless tools say nothing about sound devices (or anything else) on a normal run.
TEST_F(ScriptRun, HeadlessToolsKeepStderrQuiet) {
    const char* bin = std::getenv("KESTRUNE_TEST_BIN_DIR");
    const struct {
        const char* tool;
        const char* args;
    } cases[] = {{"app/kestrune-sim/kestrune-sim", "--matches 1 --seed 5 --players 2"},
                 {"app/kestrune-save/kestrune-save", "show"},
                 {"app/kestrune/kestrune", "--offline --scene game --screenshot shot.png --after 0.5"}};
    for (const auto& c : cases) {
        const fs::path tool = fs::path(bin) / c.tool;
        // Tools that were not built are passed over, so the test covers whichever are there.
        if (!fs::exists(tool)) continue;
        // Changing to the scratch folder makes the relative shot.png land there, and so the tool's
        // own path must be absolute. env -u removes an inherited KESTRUNE_AUDIO, so that the tools
        // have to be quiet without being told to be silent.
        const std::string cmd = "cd '" + dir.string() + "' && env -u KESTRUNE_AUDIO '" + tool.string() +
                                "' --data-dir '" + (dir / "data").string() + "' " + c.args + " >/dev/null 2>'" +
                                (dir / "err.txt").string() + "'";
        std::system(cmd.c_str());
        std::ifstream in(dir / "err.txt");
        std::stringstream err;
        err << in.rdbuf();
        const std::string text = err.str();
        EXPECT_EQ(text.find("ALSA"), std::string::npos) << c.tool << ": " << text;
        EXPECT_EQ(text.find("audio"), std::string::npos) << c.tool << ": " << text;
    }
}

}  // namespace
