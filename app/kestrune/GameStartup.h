#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace Kestrune::Engine {
class Engine;
}

namespace Kestrune {

struct StartupOptions {
    std::filesystem::path dataDir;
    bool offline = false;  // do not start or reach the game backend
    bool verbose = false;
    bool headlessScreenshot = false;  // rendering one picture offscreen, then leaving
    std::string backendUrl;  // empty: the build's address, else our own local backend
    std::string titleId;     // empty: the build's title id
};

// The game's own start-up, between creating the engine and loading the first scene: start the
// local backend, open the stores, load the save record... An error text stops the launch.
std::string GameStartup(Engine::Engine& engine, const StartupOptions& options);
// Undoes GameStartup before the engine goes away.
void GameShutdown(Engine::Engine& engine);

}  // namespace Kestrune
