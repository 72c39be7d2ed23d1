#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Kestrune {

class Popup;

// The start screen's popup for a design purchase that lacks gems: opens on the notification and
// sends the player to the shop, the tab bar's first tab.
class InsufficientGemsPopup : public Engine::Component {
public:
    static constexpr int ShopTabIndex = 0;

    // The start screen's tab bar: selects a tab by its position in the bar.
    std::function<void(int)> Tabs;

    // Bound to the popup's button.
    void GoToShop();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::Ref<Popup> m_Popup;
};

}  // namespace Kestrune
