#pragma once
#include <vector>

#include "engine/core/Transform.h"

namespace Kestrune::Inventory {

// Turns a set of transforms by (s*dt, s*dt, s*dt) degrees about their own axes: the dice models
// of the dice list and the Loading scene's die. Each transform is touched by one Execute only.
struct RotateJob {
    float RotateSpeed = 0;  // degrees per second about each axis
    float DeltaTime = 0;

    void Execute(Engine::Transform& transform) const;
    // Runs over the whole set within the calling frame. A handful of dice needs no worker
    // thread; the set is the unit a worker would take.
    void Run(const std::vector<Engine::Transform*>& transforms) const;
};

}  // namespace Kestrune::Inventory
