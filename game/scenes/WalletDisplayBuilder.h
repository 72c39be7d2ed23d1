#pragma once
#include "engine/core/GameObject.h"

namespace Kestrune::UI {
class CoinsUI;
class GemsUI;
class PlayerXpUI;
}  // namespace Kestrune::UI

namespace Kestrune {

// The wallet's counters as the screens show them: a dark pill with the currency's icon, the
// number and (for coins and gems) a plus button that offers a rewarded advertisement. The
// display's object is named "Coins", "Gems" or "XP"; its plus button "Add".
class WalletDisplayBuilder {
public:
    static constexpr float Width = 330;
    static constexpr float Height = 100;
    // The plus button's tap area, either way.
    static constexpr float PlusTapSide = 110;

    static UI::CoinsUI* MakeCoins(Engine::GameObject* parent, Engine::Vec2 position);
    static UI::GemsUI* MakeGems(Engine::GameObject* parent, Engine::Vec2 position);
    static UI::PlayerXpUI* MakeXp(Engine::GameObject* parent, Engine::Vec2 position);
};

}  // namespace Kestrune
