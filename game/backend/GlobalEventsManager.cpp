/*
 * Keeps one event per notification in a function-local static, built on first use and shared by
 * all callers from then on. The Invoke methods raise that same event, so subscribers and raisers
 * always meet.
 */
#include "game/backend/GlobalEventsManager.h"

namespace Kestrune::Shop {

Engine::Event<>& GlobalEventsManager::OnBombPurchase() {
    static Engine::Event<> event;
    return event;
}

Engine::Event<>& GlobalEventsManager::OnInsufficientGems() {
    static Engine::Event<> event;
    return event;
}

Engine::Event<>& GlobalEventsManager::OnLoginStateChanged() {
    static Engine::Event<> event;
    return event;
}

void GlobalEventsManager::InvokeBombPurchase() { OnBombPurchase().Raise(); }
void GlobalEventsManager::InvokeInsufficientGems() { OnInsufficientGems().Raise(); }
void GlobalEventsManager::InvokeLoginStateChanged() { OnLoginStateChanged().Raise(); }

}  // namespace Kestrune::Shop
