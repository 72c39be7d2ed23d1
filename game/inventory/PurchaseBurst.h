#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Kestrune::Inventory {

// The purchase effect: stars burst out of the bought entry and fade, then the effect removes
// itself.
class PurchaseBurst : public Engine::Component {
public:
    static constexpr float Lifetime = 0.9f;
    static constexpr float Reach = 190;

    std::vector<Engine::Ref<Engine::GameObject>> Stars;
    Engine::Ref<Engine::GameObject> Glow;

    // The effect's object tree: a glow and a ring of stars under `parent`.
    static Engine::GameObject* Build(Engine::GameObject* parent);

protected:
    void Start() override;
};

}  // namespace Kestrune::Inventory
