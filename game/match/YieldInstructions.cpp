/*
 * Both waits hand a callback to the scheduler under the owner's instance id and test the owner
 * again just before running it. The returned handle lets the caller cancel the wait.
 */
#include "game/match/YieldInstructions.h"

#include <memory>

#include "engine/core/Runtime.h"
#include "game/match/GamePlay.h"

namespace Kestrune {
namespace {

// The owner counts as gone once it was destroyed or disabled after the routine started.
std::function<bool()> OwnerAlive(Engine::Component& owner) {
    Engine::Ref<Engine::Component> ref(&owner);
    // The epoch is taken when the wait starts, so an owner that was disabled and enabled again
    // does not receive the call of its earlier life.
    uint32_t epoch = owner.EnableEpoch();
    return [ref, epoch] {
        Engine::Component* c = ref.Get();
        return c && !c->IsDestroyed() && c->EnableEpoch() == epoch;
    };
}

}  // namespace

Engine::CallHandle YieldInstructions::After(Engine::Component& owner, float seconds, std::function<void()> then) {
    auto alive = OwnerAlive(owner);
    return Engine::Runtime::Current().GetScheduler().Invoke(
        seconds, [alive, then = std::move(then)] {
            if (alive()) then();
        },
        owner.InstanceId());
}

Engine::CallHandle YieldInstructions::AfterBackOff(Engine::Component& owner, std::function<void()> then) {
    auto alive = OwnerAlive(owner);
    if (!GamePlay::WaitForBackOff()) {
        // Runs inside this call, before the caller has a handle, so an empty one is returned.
        then();
        return {};
    }
    // Checked once per frame until the flying piece is back.
    auto handle = std::make_shared<Engine::CallHandle>();
    *handle = Engine::Runtime::Current().GetScheduler().InvokeRepeating(
        0, 0,
        [alive, handle, then = std::move(then)] {
            if (!alive()) {
                handle->Cancel();
                return;
            }
            if (GamePlay::WaitForBackOff()) return;
            // Without this the repeat would run `then` again on the next frame.
            handle->Cancel();
            then();
        },
        owner.InstanceId());
    return *handle;
}

}  // namespace Kestrune
