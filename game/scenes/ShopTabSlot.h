#pragma once

namespace Kestrune::Engine {
class GameObject;
}

namespace Kestrune {

// The shop tab's content. The shop's design lists are built by the inventory screens; until
// they are part of the game this slot shows what the shop will offer.
class ShopTabSlot {
public:
    static void Build(Engine::GameObject* content);
};

}  // namespace Kestrune
