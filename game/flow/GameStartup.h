#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "game/backend/BackendConfig.h"

namespace Kestrune::Engine {
class Runtime;
}

namespace Kestrune {

struct StartupOptions {
    std::filesystem::path dataDir;
    bool offline = false;  // do not start or reach the game backend
    bool verbose = false;
    bool headlessScreenshot = false;  // rendering one picture offscreen, then leaving
    std::string backendUrl;  // empty: the build's address, else our own local backend
    std::string titleId;     // empty: the build's title id
    // Starts the game's own backend when no address is given; the game executable brings it,
    // so the game's library does not hold the server. Without one, such a start plays offline.
    PlayFab::LocalBackendStarter startLocalBackend;
    std::string onlineUrl;  // online play's ws:// address; empty: the backend's own
};

// The game's own start-up, between creating the engine and loading the first scene: start the
// local backend, open the stores, load the save record, and report what the engine's
// components let escape as the game's errors. An error text stops the launch.
std::string GameStartup(Engine::Runtime& engine, const StartupOptions& options);
// The app closes: Application::OnQuit while its scene still runs, then GameStartup undone
// before the engine goes away.
void GameShutdown(Engine::Runtime& engine);

// The same in two halves, for hosts that make engines after the start-up (tests running several
// matches on one data folder): the process-wide part, and each engine's own part (its errors
// reported as the game's, the back button).
std::string GameStartup(const StartupOptions& options);
void PrepareEngine(Engine::Runtime& engine);
void GameShutdown();

}  // namespace Kestrune
