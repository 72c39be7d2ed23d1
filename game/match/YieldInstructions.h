#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Scheduler.h"

namespace Kestrune {

// The two shared waits of the match, as routines owned by a component: a call made after the
// wait is dropped when the owner has been disabled or destroyed meanwhile.
class YieldInstructions {
public:
    static constexpr float RollAnimationDelay = 0.1f;

    // Runs `then` after `seconds` of game time.
    static Engine::CallHandle After(Engine::Component& owner, float seconds, std::function<void()> then);
    // Runs `then` once no piece is flying back to its yard (at once when none is).
    static Engine::CallHandle AfterBackOff(Engine::Component& owner, std::function<void()> then);
};

}  // namespace Kestrune
