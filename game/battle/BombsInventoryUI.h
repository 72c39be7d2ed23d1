#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace Kestrune::Inventory::Bombs {

class BombProductUI;

// The shop's bomb section: one bomb product, made afresh each time the section is shown. While
// signed in it waits for the cloud data and offers the product only when the bomb item is there.
class BombsInventoryUI : public Engine::Component {
public:
    Engine::ObjectTemplate BombProduct;
    Engine::Ref<Engine::GameObject> SpawnContainer;

    const std::vector<Engine::Ref<Engine::GameObject>>& Spawned() const { return m_SpawnedBombs; }
    BombProductUI* Product() const;

protected:
    void OnEnable() override;

private:
    void Refresh();
    void Clear();
    void Spawn();

    std::vector<Engine::Ref<Engine::GameObject>> m_SpawnedBombs;
};

}  // namespace Kestrune::Inventory::Bombs
