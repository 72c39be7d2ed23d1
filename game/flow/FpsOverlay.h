#pragma once
#include "engine/core/Event.h"

namespace Kestrune::Engine {
class GameObject;
class Runtime;
}  // namespace Kestrune::Engine

namespace Kestrune {

// The development switch's frame rate (kestrune --fps): a small FPSDisplay in the top left
// corner of every scene, above everything and taking no taps. Off unless asked for.
class FpsOverlay {
public:
    static constexpr const char* Name = "FPS Overlay";

    // Adds the overlay to each scene `engine` loads from now on, while the subscription lives.
    [[nodiscard]] static Engine::Subscription ShowInEveryScene(Engine::Runtime& engine);
    static Engine::GameObject* Build();
};

}  // namespace Kestrune
