#pragma once
#include "game/battle/IBombsInventory.h"

namespace Kestrune::Inventory::Bombs {

// The stock of one seat in a pass-and-play Battle match: four bombs, gone with the match.
class TempBombsInventory : public IBombsInventory {
public:
    Engine::Event<int>& OnCountChanged() override { return m_OnCountChanged; }
    int Min() const override { return 0; }
    int Max() const override { return 4; }
    int Get() const override { return m_Amount; }
    // Both announce the count every time, changed or not.
    void Add(int amount) override;
    void Use(int amount) override;

private:
    Engine::Event<int> m_OnCountChanged;
    int m_Amount = 4;
};

}  // namespace Kestrune::Inventory::Bombs
