#pragma once
#include "engine/core/Event.h"

namespace Kestrune::Inventory::Bombs {

// A seat's bomb stock as the bombs button sees it: a count kept within [Min, Max].
class IBombsInventory {
public:
    virtual ~IBombsInventory() = default;

    // Raised with the new count; each stock object has its own listeners.
    virtual Engine::Event<int>& OnCountChanged() = 0;
    virtual int Min() const = 0;
    virtual int Max() const = 0;
    virtual int Get() const = 0;
    // Raise / lower the count, clamped to [Min, Max].
    virtual void Add(int amount) = 0;
    virtual void Use(int amount) = 0;
};

}  // namespace Kestrune::Inventory::Bombs
