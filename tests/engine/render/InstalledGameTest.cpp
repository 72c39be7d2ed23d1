// The game installed with `cmake --install` into a prefix of its own and run from another folder,
// with the source tree out of its reach: it takes its assets from share/kestrune and draws the
// same picture as the build it came from.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The code stays -1 when the program could not be started or was ended by a signal, so neither
// case can pass for a clean exit.
struct ChildRun {
    int code = -1;
    std::string err;
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs a program in `cwd` with this process's environment minus `unset` plus `set`; no shell.
ChildRun Spawn(const std::vector<std::string>& args, const fs::path& cwd,
               const std::vector<std::string>& unset, const std::vector<std::string>& set) {
    std::vector<std::string> env;
    // An inherited entry is dropped when its name is in `unset` or is given again in `set`. With
    // KESTRUNE_AUDIO=silent in `set`, an inherited KESTRUNE_AUDIO is left out and the child sees
    // one value, not two. A name in both lists still reaches the child, since `set` is appended
    // after the filtering.
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        bool drop = false;
        for (const auto& u : unset) drop |= name == u;
        for (const auto& s : set) drop |= s.substr(0, s.find('=')) == name;
        if (!drop) env.push_back(entry);
    }
    env.insert(env.end(), set.begin(), set.end());
    std::vector<char*> envp, argv;
    // These pointers lead into the strings of `env`, so it must not grow or change from here until
    // the spawn. Both arrays have to end in a null pointer.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // argv takes non-const char pointers, which the const `args` cannot give.
    std::vector<std::string> argsCopy = args;
    for (auto& a : argsCopy) argv.push_back(a.data());
    argv.push_back(nullptr);

    // Each run in the same folder truncates and reuses this file, so its text is read back before
    // Spawn returns.
    const fs::path errFile = cwd / "child.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the child in the order they were added: the two redirections open first,
    // then the folder changes. The test process keeps its own working folder.
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = 0;
    // posix_spawn does no PATH search, so args[0] must be a path to the program. It returns the
    // error number itself, which is why strerror gets `spawned` and not errno.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ChildRun r;
    if (spawned != 0) {
        r.err = std::string("cannot start ") + args[0] + ": " + std::strerror(spawned);
        return r;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.code = WEXITSTATUS(status);
    r.err = ReadFile(errFile);
    return r;
}

// A decoded picture, one 32-bit ARGB value per pixel.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
};

// A picture that cannot be loaded or converted comes back as 0 by 0 with no pixels, which the
// callers' size checks turn into a failure.
Picture Decode(const fs::path& png) {
    Picture p;
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (!loaded) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return p;
    p.w = s->w;
    p.h = s->h;
    // Rows are copied one by one because the pitch, counted in bytes, can be larger than the 4 * w
    // bytes of a row's pixels.
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(s->pixels) + y * s->pitch);
        p.pixels.insert(p.pixels.end(), row, row + s->w);
    }
    SDL_FreeSurface(s);
    return p;
}

const char* const kPrograms[] = {"kestrune", "kestrune-server", "kestrune-sim", "kestrune-save"};
// What could point a program at the source tree besides the build's own record of it.
const std::vector<std::string> kSourceHints = {"KESTRUNE_SOURCE_DIR", "KESTRUNE_ASSETS_DIR",
                                               "KESTRUNE_TEST_BIN_DIR", "KESTRUNE_ASSETS_INSTALLED_ONLY"};

// Each test gets a temporary root holding the install prefix, the working folder, the data folders
// and the screenshots, so removing the root clears up everything.
class InstalledGame : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("KESTRUNE_TEST_BIN_DIR");
        if (!bin) GTEST_SKIP() << "KESTRUNE_TEST_BIN_DIR is not set";
        const char* src = std::getenv("KESTRUNE_SOURCE_DIR");
        m_Build = bin;
        // An empty variable counts as unset and gives way to the path compiled into the test.
        m_Source = src && *src ? src : KESTRUNE_TEST_SOURCE_DIR;
        std::random_device rd;
        // The process id and a random number keep tests running side by side out of each other's
        // folders.
        m_Root = fs::temp_directory_path() /
                 ("kestrune-install-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        m_Prefix = m_Root / "prefix";
        m_Work = m_Root / "elsewhere";
        fs::create_directories(m_Work);
    }
    void TearDown() override {
        std::error_code ec;
        // TearDown also runs after a skipped SetUp, when m_Root is still empty and there is
        // nothing to remove.
        if (!m_Root.empty()) fs::remove_all(m_Root, ec);
    }

    // A failed ASSERT leaves only this function, so the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void Install() {
        const ChildRun r = Spawn(
            {KESTRUNE_CMAKE_COMMAND, "--install", m_Build.string(), "--prefix", m_Prefix.string(), "--strip"},
            m_Work, {}, {});
        ASSERT_EQ(r.code, 0) << r.err;
    }
    // The game's offscreen picture, run from the folder that is neither the source nor the build.
    ChildRun Shoot(const fs::path& game, const std::string& name, const std::vector<std::string>& set) {
        std::vector<std::string> env = {"KESTRUNE_AUDIO=silent"};
        env.insert(env.end(), set.begin(), set.end());
        // The fixed seed, delay and size make two runs comparable, while `name` gives each its own
        // data folder and picture: "built" uses data-built and built.png.
        return Spawn({game.string(), "--data-dir", (m_Root / ("data-" + name)).string(), "--offline",
                      "--scene", "game", "--seed", "424242", "--after", "2", "--size", "360x640",
                      "--screenshot", (m_Root / (name + ".png")).string(), "--verbose"},
                     m_Work, kSourceHints, env);
    }

    fs::path m_Build, m_Source, m_Root, m_Prefix, m_Work;
};

TEST_F(InstalledGame, DrawsTheBuildsPictureFromItsOwnAssets) {
    ASSERT_NO_FATAL_FAILURE(Install());
    for (const char* program : kPrograms) EXPECT_TRUE(fs::exists(m_Prefix / "bin" / program)) << program;
    const fs::path data = m_Prefix / "share/kestrune";
    for (const char* file :
         {"designs/Boards/board_design_0.json", "designs/Pieces/piece_design_0.json",
          "designs/Dices/dice_design_0.json", "data/loading_texts.json", "server/title.json"})
        EXPECT_EQ(ReadFile(data / file), ReadFile(m_Source / "assets" / file)) << file;

    // Installed: only the installed data folder may be used.
    const ChildRun installed =
        Shoot(m_Prefix / "bin/kestrune", "installed", {"KESTRUNE_ASSETS_INSTALLED_ONLY=1"});
    ASSERT_EQ(installed.code, 0) << installed.err;
    // The newline in the searched text ends the path, so a longer path that merely starts with
    // this one does not match.
    EXPECT_NE(installed.err.find("assets from " + fs::weakly_canonical(data).string() + "\n"),
              std::string::npos)
        << installed.err;
    // The build: its record of the source tree, whatever the working folder.
    const ChildRun built = Shoot(m_Build / "app/kestrune/kestrune", "built", {});
    ASSERT_EQ(built.code, 0) << built.err;
    EXPECT_NE(built.err.find("assets from " + (m_Source / "assets").string() + "\n"), std::string::npos)
        << built.err;

    const Picture a = Decode(m_Root / "installed.png"), b = Decode(m_Root / "built.png");
    // The sizes are asserted before the loop below because it indexes both pictures with a's
    // range, 360 * 640 = 230400 pixels.
    ASSERT_EQ(a.w, 360);
    ASSERT_EQ(a.h, 640);
    ASSERT_EQ(b.w, a.w);
    ASSERT_EQ(b.h, a.h);
    size_t differing = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) differing += a.pixels[i] != b.pixels[i];
    EXPECT_EQ(differing, 0u) << "pixels differ between the installed game and the build";
    // A board, not an empty or error screen: equal blank pictures would prove nothing.
    EXPECT_GT(std::set<uint32_t>(a.pixels.begin(), a.pixels.end()).size(), 200u);
}

TEST_F(InstalledGame, WithoutItsDataFolderItSaysSoOrFallsBackToTheBuildsSource) {
    ASSERT_NO_FATAL_FAILURE(Install());
    // The programs stay in bin and only the data goes, so the two runs below differ just in
    // KESTRUNE_ASSETS_INSTALLED_ONLY: with it the game must fail, without it the game must find
    // the source tree's assets.
    fs::remove_all(m_Prefix / "share");
    const ChildRun hidden = Shoot(m_Prefix / "bin/kestrune", "hidden", {"KESTRUNE_ASSETS_INSTALLED_ONLY=1"});
    EXPECT_NE(hidden.code, 0);
    EXPECT_NE(hidden.err.find("no game assets found"), std::string::npos) << hidden.err;
    EXPECT_FALSE(fs::exists(m_Root / "hidden.png"));

    const ChildRun fallback = Shoot(m_Prefix / "bin/kestrune", "fallback", {});
    ASSERT_EQ(fallback.code, 0) << fallback.err;
    EXPECT_NE(fallback.err.find("assets from " + (m_Source / "assets").string() + "\n"), std::string::npos)
        << fallback.err;
}

}  // namespace
