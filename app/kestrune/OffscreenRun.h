#pragma once
#include <string>

#include "GameOptions.h"
#include "engine/core/Runtime.h"

namespace Kestrune::App {

// The game without a window, at fixed steps so that one seed and time give one picture: a
// screenshot, the list of what can be tapped, or a scripted run.
class OffscreenRun {
public:
    // Loads `start`, runs, and shuts the game down; returns the exit code.
    static int Run(Engine::Runtime& engine, const GameOptions& options, const std::string& start);

private:
    static int RunScript(Engine::Runtime& engine, const GameOptions& options);
    static void ListTappables();
};

}  // namespace Kestrune::App
