#pragma once

namespace Kestrune::Engine {
class Engine;
}

namespace Kestrune {

// Registers every scene of the game with the engine (and the development gallery). Each
// scene's issue replaces its placeholder here with the real builder.
void RegisterGameScenes(Engine::Engine& engine);

// The scene the game opens with.
inline constexpr const char* FirstSceneName = "1. Splash";

}  // namespace Kestrune
