#pragma once
#include <cstdint>
#include <vector>

#include "rules/RandomStream.h"
#include "engine/core/Ref.h"
#include "game/common/Enums.h"

namespace Kestrune {

class Player;
class SimulatedBombPresses;

// The Battle side of a simulated match: the persons' bombs buttons pressed now and then, and
// a stock to spend. The bomb events themselves are traced with the rest of the match.
class BattleSimulation {
public:
    struct Counts {
        int Presses = 0;
        int ShopOpens = 0;
    };

    // Before the scene loads, in a Battle match against bots with stock >= 0: seat One's stored
    // bombs are set to `stock`, as if bought, so every match has some to spend.
    static void PrepareMatch(Enums::GameType type, Enums::GameMode mode, int stock);
    // Once the scene is up: the persons whose buttons are pressed now and then.
    void Attach(const std::vector<Player*>& persons, uint64_t seed);

    Counts GetCounts() const;

    // What the simulated persons had decided on their bombs buttons at some moment: a match
    // resumed from a snapshot of that moment goes on with the same presses.
    struct Memory {
        Rules::RandomStream::State Rng{};
        Counts Done;
    };
    Memory Remember() const;
    void Recall(const Memory& memory);

private:
    Engine::Ref<SimulatedBombPresses> m_Presses;
};

}  // namespace Kestrune
