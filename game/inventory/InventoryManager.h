#pragma once
#include <cstdint>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/services/Singleton.h"

namespace Kestrune::Inventory {

// The inventory screen's manager: plays the purchase effect where an entry was bought, and
// copies the backend's bomb stock into the local item list after each cloud load. Entries reach
// the one instance through Instance(); Register arrives with the inventory entries.
class InventoryManager : public Singleton<InventoryManager> {
public:
    // A particle burst copied under the manager at each purchase; it removes itself.
    Engine::ObjectTemplate PurchaseEffect;
    Engine::Ref<Engine::AudioSource> EffectAudio;

    // The purchase handler: moves the manager to the bought entry's world position, plays the
    // sound and starts a copy of the effect there.
    void OnItemPurchased(Engine::Vec3 entryWorldPosition);

    // Sets count and unit price of the first "Bomb" record of the save state, or appends
    // Bomb.Create(count, price) when there is none. Writes nothing: the caller saves.
    static void UpdateBombInventory(int count, uint32_t bombUnitPrice);
};

}  // namespace Kestrune::Inventory
