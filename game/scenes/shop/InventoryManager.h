#pragma once
#include <cstdint>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/services/Singleton.h"

namespace Kestrune::Inventory {

class InventoryItemUI;

// The inventory screen's manager: plays the purchase effect where an entry was bought, and
// copies the backend's bomb stock into the local item list after each cloud load. Entries reach
// the one instance through Instance() and register when they are set up.
class InventoryManager : public Singleton<InventoryManager> {
public:
    // A particle burst copied under the manager at each purchase; it removes itself.
    Engine::ObjectTemplate PurchaseEffect;
    Engine::Ref<Engine::AudioSource> EffectAudio;

    // The purchase handler: moves the manager to the bought entry's world position, plays the
    // sound and starts a copy of the effect there.
    void OnItemPurchased(Engine::Vec3 entryWorldPosition);
    // Plays the purchase effect on the entry's purchase. An entry registers once; a second call
    // for the same entry changes nothing.
    void Register(InventoryItemUI& item);
    size_t RegisteredCount() const { return m_Registered.size(); }

    // Sets count and unit price of the first "Bomb" record of the save state, or appends
    // Bomb.Create(count, price) when there is none. Writes nothing: the caller saves.
    static void UpdateBombInventory(int count, uint32_t bombUnitPrice);

private:
    struct Registration {
        Engine::Ref<InventoryItemUI> Item;
        Engine::Subscription Purchase;
    };
    std::vector<Registration> m_Registered;
};

}  // namespace Kestrune::Inventory
