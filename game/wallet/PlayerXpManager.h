#pragma once
#include "game/persistence/GameState.h"
#include "game/wallet/CountManager.h"

namespace Kestrune::Managers {

struct XpCount {
    static constexpr int Min = 0;
    static constexpr int Max = 99;
    static int& Field(DataPersistence::GameState& state) { return state.Player.XP; }
};

// The player's experience. No flow of the game raises it: it keeps the stored value, which the
// statistics carry to the backend.
class PlayerXpManager : public CountManager<XpCount> {};

}  // namespace Kestrune::Managers
