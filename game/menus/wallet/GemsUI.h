#pragma once
#include "game/services/LudoAnalytics.h"
#include "game/menus/wallet/CurrencyUI.h"
#include "game/wallet/GemsManager.h"

namespace Kestrune::UI {

struct GemsDisplay {
    using Manager = Managers::GemsManager;
    static constexpr const char* AddEvent = LudoAnalytics::EventClickGemsAdd;
    static constexpr const char* Purpose = "gems";
    static constexpr bool IsCoins = false;
    static constexpr const char* Unit = "gems";
    static constexpr int Reward = 10;
};

// The gem balance with its plus button (+10 gems for a watched advertisement).
class GemsUI : public CurrencyUI<GemsDisplay> {};

}  // namespace Kestrune::UI
