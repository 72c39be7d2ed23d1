#pragma once
#include "game/persistence/GameState.h"
#include "game/wallet/CountManager.h"

namespace Kestrune::Managers {

struct GemsCount {
    static constexpr int Min = 0;
    static constexpr int Max = 999999;
    static int& Field(DataPersistence::GameState& state) { return state.Currency.Gems; }
};

// The gem balance; its backend copy follows in the background.
class GemsManager : public CountManager<GemsCount> {
public:
    static void Add(int amount, bool sync = true);
    // Spends `amount`; more than the balance leaves 0. Callers check the balance first.
    static void Use(int amount, bool sync = true);
};

}  // namespace Kestrune::Managers
