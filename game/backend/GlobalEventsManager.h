#pragma once
#include "engine/core/Event.h"

namespace Kestrune::Shop {

// Three game-wide notifications that several screens raise and listen to. Listeners run in the
// order they subscribed; raising with none does nothing. Main thread only.
class GlobalEventsManager {
public:
    // Bombs were bought (the bomb product panel); every bombs button refreshes its count.
    static Engine::Event<>& OnBombPurchase();
    // A design purchase found too few gems.
    static Engine::Event<>& OnInsufficientGems();
    // A sign-in, link or sign-out happened.
    static Engine::Event<>& OnLoginStateChanged();

    static void InvokeBombPurchase();
    static void InvokeInsufficientGems();
    static void InvokeLoginStateChanged();
};

}  // namespace Kestrune::Shop
