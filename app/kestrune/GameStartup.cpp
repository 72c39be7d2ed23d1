#include "GameStartup.h"

#include <system_error>

#include "engine/core/Engine.h"

namespace Kestrune {

std::string GameStartup(Engine::Engine&, const StartupOptions& options) {
    std::error_code ec;
    if (!options.dataDir.empty()) {
        std::filesystem::create_directories(options.dataDir, ec);
        if (ec) return "cannot create the data folder " + options.dataDir.string() + ": " + ec.message();
    }
    // Backend start and save load join here as their issues land.
    return {};
}

void GameShutdown(Engine::Engine&) {}

}  // namespace Kestrune
