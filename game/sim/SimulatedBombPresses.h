#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/sim/BombPressDecisions.h"
#include "engine/core/Ref.h"

namespace Kestrune {

class Player;

// Plays the bombs buttons of the seats of persons in a simulated match: once a button lights
// up, presses it now and then after a short pause (before the piece is tapped), and closes the
// shop pop-up an empty stock opened, as a person would.
class SimulatedBombPresses : public Engine::Component {
public:
    BombPressDecisions Decisions;
    std::vector<Engine::Ref<Player>> Persons;
    int Presses = 0;
    int ShopOpens = 0;

protected:
    void Update() override;

private:
    struct Seat {
        bool decided = false;
        double due = -1;
    };
    Seat m_Seats[4];
    double m_CloseShopAt = -1;
};

}  // namespace Kestrune
