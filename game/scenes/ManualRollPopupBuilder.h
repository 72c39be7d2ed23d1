#pragma once

namespace Kestrune {

class ManualRollButton;
class ManualRollHandler;
class Player;
class Popup;

// The manual roll's face picker ("Manual Roll"): the six faces of the player's dice design in
// two rows with a sliding highlight, and Roll.
class ManualRollPopupBuilder {
public:
    static constexpr int SortingOrder = 30;

    static ManualRollHandler* Build(Player* seatOne);
    // What the advertisement gives, said before it starts, with Watch ad and No thanks.
    static Popup* BuildOffer(ManualRollButton* button);
};

}  // namespace Kestrune
