/*
 * Turns the command line into checked options, and later into the settings of a match. Read binds
 * the options to the fields, parses them, settles the data folder and ends in Check, which covers
 * what depends on several options and loads the script. Both return an exit code when the run is
 * over and nothing when it goes on. ApplyMatch is a separate step for after Read: it parses the
 * stored match texts and hands them to GameManager, so a wrong --mode passes Read and is reported
 * only there.
 */
#include "GameOptions.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/common/Enums.h"
#include "game/navigation/SceneNames.h"
#include "game/match/GameManager.h"

namespace Kestrune::App {
namespace {

// An empty variable counts as unset. With only HOME=/home/me the result is
// /home/me/.local/share/kestrune; with neither variable it is a folder relative to the working
// directory.
std::filesystem::path DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "kestrune";
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/kestrune";
    return "kestrune-data";
}

// Accepts sizes from 90x160 to 8192x8192. The outputs may already have been written when it
// returns false, so callers use them only on true.
bool ParseSize(const std::string& s, int& w, int& h) {
    auto x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    try {
        size_t a = 0, b = 0;
        w = std::stoi(s.substr(0, x), &a);
        h = std::stoi(s.substr(x + 1), &b);
        // stoi stops quietly at the first character it cannot use, so the counts it consumed must
        // cover each part whole. In "540x960" both are 3 and match; in "540x960px" the second is 3
        // of 5, and the size is refused.
        return a == x && b == s.size() - x - 1 && w >= 90 && h >= 160 && w <= 8192 && h <= 8192;
    } catch (...) {
        // stoi throws when a part has no digits, as in "x960", or does not fit an int.
        return false;
    }
}

// The steps of the script file; the exit code when it cannot be read or parsed.
std::optional<int> ReadScript(const std::string& path, std::vector<Engine::UiScript::Step>& steps) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A failed open leaves the stream in a failed state, so one test after the copy catches it. An
    // empty file does not fail here; its empty text goes on to Parse.
    if (!in) {
        std::fprintf(stderr, "kestrune: cannot read the script %s\n", path.c_str());
        return 2;
    }
    try {
        // The steps are assigned only when Parse returns, so a script with an error leaves them as
        // they were.
        steps = Engine::UiScript::Parse(text.str());
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "kestrune: %s: %s\n", path.c_str(), e.what());
        return 2;
    }
    return std::nullopt;
}

}  // namespace

// Options write straight into the fields, so one that is not given keeps the default from its
// declaration.
std::optional<int> GameOptions::Read(int argc, char** argv) {
    CLI::App app{"Kestrune: a Ludo game. Opens the game window; --screenshot renders offscreen instead."};
    std::string dir, size = "540x960";
    app.add_option("--data-dir", dir, "Folder of the player's data (default: XDG data folder)");
    app.add_option("--size", size, "Window or screenshot size in pixels, WxH")->capture_default_str();
    app.add_flag("--fullscreen", fullscreen, "Fill the screen");
    app.add_option("--scene", scene, "Start at this scene (development), e.g. gallery or \"3. Start\"");
    auto* seedOpt = app.add_option("--seed", seed, "Seed of the game's random source (default: from the clock)");
    auto* shotOpt = app.add_option("--screenshot", screenshot, "Render offscreen, write this PNG and exit");
    app.add_option("--after", after, "Game seconds to run before the screenshot (or --list-ui)")->capture_default_str();
    app.add_option("--script", scriptPath,
                   "Play these steps against the game (lines: at SECONDS tap NAME | tap X Y | shot FILE.png | quit)");
    app.add_flag("--offscreen", offscreen, "With --script: play offscreen, at fixed steps, instead of in the window");
    app.add_flag("--list-ui", listUi,
                 "Print what can be tapped (name, path, tap point and size in canvas units) once the scene is up, and exit");
    app.add_flag("--verbose", verbose, "Report start-up and frame timing on stderr");
    app.add_flag("--offline", offline, "Do not start or reach the game backend");
    app.add_flag("--no-ads", noAds, "Make every advertisement unavailable");
    app.add_flag("--fps", showFps, "Show the frame rate in a corner of every scene (development)");
    app.add_option("--backend", backendUrl, "Game backend address (default: start our own on loopback)");
    app.add_option("--title-id", titleId, "Title id at that backend (default: the build's)");
    app.add_option("--online", onlineUrl, "Online play's address, ws://HOST:PORT/online (default: the backend's)");
    app.add_option("--type", match.type, "Match against bots or pass-and-play: withbot | local")->group("Match (with --scene game)");
    app.add_option("--mode", match.mode, "classic | battle")->group("Match (with --scene game)");
    app.add_option("--players", match.players, "Seats: 2 | 3 | 4")->group("Match (with --scene game)");
    app.add_option("--color", match.color, "Your colour: blue | red | green | yellow")->group("Match (with --scene game)");
    app.add_option("--trace", tracePath, "Write what the game shows and does here, one JSON object per line (tools, tests)");
    // The empty group name keeps this option out of the --help text.
    app.add_option("--close-after", closeAfter, "Close the window after this many seconds, as its close button does")
        ->group("");  // for the window test
    bool listScenes = false;
    app.add_flag("--list-scenes", listScenes, "Print the scenes --scene takes (short name, engine name) and exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Prints the help or the error and returns the code for it, which is 0 for --help.
        return app.exit(e);
    }
    // Answered before Check, so a wrong --size does not stop the list.
    if (listScenes) {
        for (const auto& e : SceneNames::All) std::printf("%s\t%s\n", e.shortName, e.name);
        return 0;
    }
    dataDir = dir.empty() ? DefaultDataDir() : std::filesystem::path(dir);
    // The seed's default is 0, so the value alone cannot tell --seed 0 from no seed; the option's
    // count can.
    seedGiven = seedOpt->count() > 0;
    return Check(size, shotOpt->count() > 0);
}

std::optional<int> GameOptions::Check(const std::string& size, bool screenshotGiven) {
    if (!ParseSize(size, width, height)) {
        std::fprintf(stderr, "kestrune: --size wants WxH in pixels (at least 90x160), got \"%s\"\n", size.c_str());
        return 2;
    }
    if (after < 0 || after > 3600) {
        std::fprintf(stderr, "kestrune: --after wants 0 to 3600 seconds\n");
        return 2;
    }
    // Judged by value against the default of 1.0: --after 5 on its own is refused, while --after 1
    // passes.
    if (!screenshotGiven && !listUi && after != 1.0) {
        std::fprintf(stderr, "kestrune: --after goes with --screenshot or --list-ui\n");
        return 2;
    }
    // Read last, once the other options hold, and still before the game starts.
    if (Scripted()) return ReadScript(scriptPath, script);
    return std::nullopt;
}

// An empty text or a player count of 0 means not given and leaves GameManager's setting alone. It
// stops at the first wrong value, and settings made before that one stay made.
std::string GameOptions::ApplyMatch() const {
    if (!match.type.empty()) {
        auto t = Enums::ParseGameType(match.type);
        if (!t) return "--type wants local or withbot, got \"" + match.type + "\"";
        GameManager::SetGameType(*t);
    }
    if (!match.mode.empty()) {
        auto m = Enums::ParseGameMode(match.mode);
        if (!m) return "--mode wants classic or battle, got \"" + match.mode + "\"";
        GameManager::SetGameMode(*m);
    }
    if (!match.color.empty()) {
        auto c = Enums::ParsePlayerColor(match.color);
        if (!c) return "--color wants blue, red, green or yellow, got \"" + match.color + "\"";
        GameManager::SetPlayerColor(*c);
    }
    if (match.players != 0) {
        // The parser takes any integer for --players, so the range is checked here before the
        // cast.
        if (match.players < 2 || match.players > 4) return "--players wants 2, 3 or 4";
        GameManager::SetPlayerCount(static_cast<Enums::PlayersCount>(match.players));
    }
    return {};
}

}  // namespace Kestrune::App
