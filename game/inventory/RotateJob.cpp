/*
 * Advances a set of transforms by one frame's turn, skipping null entries.
 */
#include "game/inventory/RotateJob.h"

namespace Kestrune::Inventory {

void RotateJob::Execute(Engine::Transform& transform) const {
    const float step = RotateSpeed * DeltaTime;
    // The step multiplies on the right, so it turns about the transform's own axes; 90 degrees per
    // second over 0.02 s gives 1.8 degrees.
    transform.SetLocalRotation(transform.LocalRotation() * Engine::Quat::Euler({step, step, step}));
}

void RotateJob::Run(const std::vector<Engine::Transform*>& transforms) const {
    for (Engine::Transform* t : transforms)
        if (t) Execute(*t);
}

}  // namespace Kestrune::Inventory
