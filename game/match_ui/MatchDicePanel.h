#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Kestrune {

class DiceCountsView;
class Popup;

// The in-match menu's "Dice" panel: every playing seat's rolls of this match, by face, with the
// fairness of its die so far. Kept up to date while it is open.
class MatchDicePanel : public Engine::Component {
public:
    // One row per seat, in seat order; the rows of seats out of the match are hidden.
    std::array<Engine::Ref<DiceCountsView>, 4> Rows;
    // The seat colours' dots, by PlayerColor (scene values).
    std::array<Engine::Color, 4> SeatColors{};
    // The panel's parts that move when it fits itself to the seats that play.
    Engine::Ref<Engine::GameObject> Title;
    Engine::Ref<Engine::GameObject> Footer;
    float RowHeight = 290;
    float RowGap = 14;

    void Open();
    void Refresh();

protected:
    void Awake() override;
    void Update() override;

private:
    void Layout(int rows);
    Engine::Ref<Popup> m_Popup;
    int m_LaidOutRows = -1;
};

}  // namespace Kestrune
