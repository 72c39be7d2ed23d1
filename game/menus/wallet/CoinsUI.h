#pragma once
#include "game/services/LudoAnalytics.h"
#include "game/wallet/CoinsManager.h"
#include "game/menus/wallet/CurrencyUI.h"

namespace Kestrune::UI {

struct CoinsDisplay {
    using Manager = Managers::CoinsManager;
    static constexpr const char* AddEvent = LudoAnalytics::EventClickCoinsAdd;
    static constexpr const char* Purpose = "coins";
    static constexpr bool IsCoins = true;
    static constexpr const char* Unit = "coins";
    static constexpr int Reward = 100;
};

// The coin balance with its plus button (+100 coins for a watched advertisement).
class CoinsUI : public CurrencyUI<CoinsDisplay> {};

}  // namespace Kestrune::UI
