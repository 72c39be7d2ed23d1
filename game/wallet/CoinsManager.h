#pragma once
#include "game/persistence/GameState.h"
#include "game/wallet/CountManager.h"

namespace Kestrune::Managers {

struct CoinsCount {
    static constexpr int Min = 0;
    static constexpr int Max = 999999;
    static int& Field(DataPersistence::GameState& state) { return state.Currency.Coins; }
};

// The coin balance. A credit also counts towards the player's total earnings and sends the
// statistics; the backend copy follows in the background and never holds up the local change.
class CoinsManager : public CountManager<CoinsCount> {
public:
    // Credits `amount` (a negative amount lowers the balance and earns nothing). Earnings count
    // in full even when the wallet is already at its maximum. With sync, the credit and the
    // statistics go to the backend; without, nothing does (the server settles it).
    static void Add(int amount, bool sync = true);
    // Spends `amount`; more than the balance leaves 0. Callers check the balance first.
    static void Use(int amount, bool sync = true);
};

}  // namespace Kestrune::Managers
