#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/common/Enums.h"

namespace Kestrune {

class Player;
class SimulatedBombPresses;

// The Battle side of a simulated match: the bomb events as trace lines ("arm", "lay",
// "explode"), their counts, and the simulated presses of the persons' bombs buttons.
class BattleSimulation {
public:
    using LineWriter = std::function<void(const nlohmann::ordered_json&)>;

    struct Counts {
        int Arms = 0;
        int Lays = 0;
        int Explosions = 0;
        int Presses = 0;
        int ShopOpens = 0;
    };

    // Listens from now until destroyed.
    explicit BattleSimulation(LineWriter writer);

    // Before the scene loads, in a Battle match against bots with stock >= 0: seat One's stored
    // bombs are set to `stock`, as if bought, so every match has some to spend.
    static void PrepareMatch(Enums::GameType type, Enums::GameMode mode, int stock);
    // Once the scene is up: the persons whose buttons are pressed now and then.
    void Attach(const std::vector<Player*>& persons, uint64_t seed);

    Counts GetCounts() const;

private:
    LineWriter m_Writer;
    Counts m_Counts;
    std::vector<Engine::Subscription> m_Subscriptions;
    Engine::Ref<SimulatedBombPresses> m_Presses;
};

}  // namespace Kestrune
