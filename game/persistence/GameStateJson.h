#pragma once
#include <string>
#include <string_view>

#include "game/persistence/GameState.h"
#include "game/persistence/PlayerData.h"

namespace Kestrune::DataPersistence {

// The stored text form of the save record: compact JSON, keys named and ordered as the fields,
// integers, ISO 8601 times. Reading starts from a new state: missing keys keep its values,
// unknown keys are ignored, a stored "Inventory" replaces the default items. A null value
// counts as missing. Anything else that does not fit (not JSON, wrong types, numbers outside
// 32 bits, bad times) throws Kestrune::Exception and yields nothing.
class GameStateJson {
public:
    static std::string Write(const GameState& state);
    static GameState Read(std::string_view text);

    // The older layout kept the statistics alone; same rules as the "Player" object.
    static std::string WritePlayer(const PlayerData& player);
    static PlayerData ReadPlayer(std::string_view text);
};

}  // namespace Kestrune::DataPersistence
