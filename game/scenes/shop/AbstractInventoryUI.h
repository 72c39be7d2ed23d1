#pragma once
#include "engine/core/Event.h"
#include "game/scenes/shop/AbstractContentWithLoader.h"

namespace Kestrune::Inventory {

// Base of the design lists: hears every change of sign-in state for as long as it exists.
class AbstractInventoryUI : public AbstractContentWithLoader {
protected:
    void Awake() override;
    void OnDestroy() override;
    virtual void OnLoginStateChanged() = 0;

private:
    Engine::Subscription m_LoginSubscription;
};

}  // namespace Kestrune::Inventory
