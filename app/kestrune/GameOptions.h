#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/UiScript.h"

namespace Kestrune::App {

// What the game's command line asks for, read and checked before anything starts.
struct GameOptions {
    // The match a --scene game starts with, until the menus set it up.
    struct Match {
        std::string type, mode, color;
        int players = 0;
    };

    // Reads the command line. Returns the exit code when the run ends here (--help, --list-scenes,
    // or a wrong option, its message on stderr); none when the game goes on.
    std::optional<int> Read(int argc, char** argv);
    // Sets the match up from --type, --mode, --color and --players; what is wrong, or empty.
    std::string ApplyMatch() const;
    bool Scripted() const { return !scriptPath.empty(); }
    // Offscreen: a picture, a scripted run without a window, or the list of tappables.
    bool Offscreen() const { return !screenshot.empty() || listUi || (Scripted() && offscreen); }

    std::filesystem::path dataDir;
    int width = 0, height = 0;
    bool fullscreen = false;
    std::string scene;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string screenshot;
    double after = 1.0, closeAfter = -1;
    std::string scriptPath;
    std::vector<Engine::UiScript::Step> script;
    bool offscreen = false, listUi = false;
    bool verbose = false, offline = false, noAds = false, showFps = false;
    std::string backendUrl, titleId, onlineUrl;
    Match match;
    std::string tracePath;

private:
    // Checks what the parser cannot and reads the script; the exit code when something is wrong.
    std::optional<int> Check(const std::string& size, bool screenshotGiven);
};

}  // namespace Kestrune::App
