/*
 * Gives each of the three notifications its own session event, picked by a tag type, and each
 * Invoke method raises that same event.
 */
#include "game/backend/GlobalEventsManager.h"

#include "game/session/SessionEvent.h"

namespace Kestrune::Shop {
namespace {
// Never defined: these only serve as template arguments, so each notification gets a distinct
// SessionEvent.
struct BombPurchase;
struct InsufficientGems;
struct LoginStateChanged;
}  // namespace

Engine::Event<>& GlobalEventsManager::OnBombPurchase() { return SessionEvent<BombPurchase>::Of(); }
Engine::Event<>& GlobalEventsManager::OnInsufficientGems() { return SessionEvent<InsufficientGems>::Of(); }
Engine::Event<>& GlobalEventsManager::OnLoginStateChanged() { return SessionEvent<LoginStateChanged>::Of(); }

void GlobalEventsManager::InvokeBombPurchase() { OnBombPurchase().Raise(); }
void GlobalEventsManager::InvokeInsufficientGems() { OnInsufficientGems().Raise(); }
void GlobalEventsManager::InvokeLoginStateChanged() { OnLoginStateChanged().Raise(); }

}  // namespace Kestrune::Shop
