#pragma once
#include <string>

#include "engine/core/GameObject.h"

namespace Kestrune {

class DiceCountsView;
class MatchDicePanel;
class LifetimeDiceStats;
class Popup;

// The dice statistics as the screens show them: one record's row (face counts under the six
// faces, the sixes, the fairness line), the match's "Dice" panel with a row per seat, and the
// profile's lifetime panel.
class DicePanelBuilder {
public:
    static constexpr float RowHeight = 290;

    static DiceCountsView* BuildCounts(Engine::GameObject* parent, const std::string& name,
                                       Engine::Vec2 position, float width);
    // A closed popup of its own canvas above the match.
    static MatchDicePanel* BuildMatchPanel(int sortingOrder = 55);
    // A titled section for a profile screen to hold.
    static LifetimeDiceStats* BuildLifetimePanel(Engine::GameObject* parent, Engine::Vec2 position,
                                                 float width);
    // The lifetime panel in a closed popup of its own canvas, as the profile opens it.
    static Popup* BuildLifetimePopup(int sortingOrder = 60);
};

}  // namespace Kestrune
