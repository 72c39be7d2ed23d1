#pragma once
#include "game/battle/IBombsInventory.h"
#include "game/common/Enums.h"
#include "game/persistence/RecordLimits.h"

namespace Kestrune::Inventory::Bombs {

// The player's stored bomb stock: the count of the bomb item in the save record, mirrored on the
// backend as the remaining uses of a consumable. Every limited object reads and writes that one
// item, so any number may exist at once; each announces only its own changes. An unlimited stock
// (a bot's) always reads Max and never changes.
class BombsInventory : public IBombsInventory {
public:
    // The seat is accepted for symmetry with the per-match stock; all seats share the one item.
    explicit BombsInventory(Enums::PlayerId playerId, bool isUnlimited = false);

    Engine::Event<int>& OnCountChanged() override { return m_OnCountChanged; }
    int Min() const override { return 0; }
    int Max() const override { return DataPersistence::RecordLimits::MaxStoredBombs; }
    int Get() const override;
    void Add(int amount) override;
    // Spends locally first, then consumes the same uses on the backend when signed in.
    void Use(int amount) override;

    bool IsUnlimited() const { return m_IsUnlimited; }

private:
    void ClampAndSave(int current);
    void Save(int amount);
    static void SyncUsage(int amount);

    Engine::Event<int> m_OnCountChanged;
    bool m_IsUnlimited = false;
};

}  // namespace Kestrune::Inventory::Bombs
