/*
 * Watches the persons' bombs buttons every frame and presses them after a drawn delay. Each seat
 * decides once per lighting of its button, then waits for its due time. One closing time is shared
 * by all shops.
 */
#include "game/sim/SimulatedBombPresses.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/battle/BombsButton.h"
#include "game/match/Player.h"
#include "game/widgets/Popup.h"

namespace Kestrune {

using namespace Engine;

void SimulatedBombPresses::Update() {
    const double now = Time::TimeSinceStart();
    for (const auto& ref : Persons) {
        Player* p = ref.Get();
        BombsButton* button = p ? BombsButton::Of(*p) : nullptr;
        if (!button || !button->GetGameObject().ActiveInHierarchy()) continue;
        Seat& s = m_Seats[static_cast<int>(p->Id) & 3];
        if (!button->IsSelectable()) {
            // Going dark forgets the decision, so the next lighting draws a new one.
            s = {};
            continue;
        }
        if (!s.decided) {
            s.decided = true;
            // Quicker than the piece tap of the simulated person (a quarter second at least).
            const bool empty = button->GetInventory() && button->GetInventory()->Get() <= 0 &&
                               !button->HasPrepaidArming();
            const auto delay = Decisions.Decide(empty);
            // A negative due time means no press is pending, either because none was chosen or
            // because it is done.
            s.due = delay ? now + *delay : -1;
            continue;
        }
        if (s.due < 0 || now < s.due) continue;
        s.due = -1;
        if (Button* b = button->ButtonRef.Get()) {
            b->Press();
            ++Presses;
        }
        // Checked straight after the press, since that is what opens the shop when the stock is
        // empty.
        if (Popup* shop = button->ShopPopup.Get(); shop && shop->IsOpening()) {
            ++ShopOpens;
            m_CloseShopAt = now + 0.8;
        }
    }
    if (m_CloseShopAt >= 0 && now >= m_CloseShopAt) {
        m_CloseShopAt = -1;
        for (const auto& ref : Persons)
            if (Player* p = ref.Get())
                if (BombsButton* button = BombsButton::Of(*p))
                    if (Popup* shop = button->ShopPopup.Get()) shop->Close();
    }
}

}  // namespace Kestrune
