#pragma once

namespace Kestrune {

class ManualRollHandler;
class Player;

// The manual roll's face picker ("Manual Roll"): the six faces of the player's dice design in
// two rows with a sliding highlight, and Roll.
class ManualRollPopupBuilder {
public:
    static constexpr int SortingOrder = 30;

    static ManualRollHandler* Build(Player* seatOne);
};

}  // namespace Kestrune
