#pragma once
#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "game/battle/BombsInventory.h"
#include "game/battle/IProduct.h"
#include "game/common/Constants.h"

namespace Kestrune::Engine {
class AudioSource;
class Button;
class CanvasGroup;
class Text;
}  // namespace Kestrune::Engine

namespace Kestrune::Inventory::Bombs {

// One bomb for 50 coins: shows the stock and the price, and buys one bomb per press after a
// short pause, through the backend when signed in. The button is off below 50 coins, while a
// purchase runs, and with a full stock (a purchase there would take coins for nothing).
class BombProductUI : public Engine::Component, public IProduct {
public:
    static constexpr float MinDelay = 0.5f;
    static constexpr float MaxDelay = 1.5f;
    static constexpr const char* PurchasingText = "Purchasing...";

    Engine::Ref<Engine::Text> BombsCountText;
    Engine::Ref<Engine::Text> PurchaseButtonText;
    // Why the button is off (too few coins, a full stock), in place of the product's line About.
    Engine::Ref<Engine::Text> ReasonText;
    Engine::Ref<Engine::GameObject> About;
    Engine::ObjectTemplate PurchaseEffect;

    int Cost() const override { return Constants::BombCost; }
    // Bound to the buy button.
    void Buy() override;

    // "Needs 50 coins: you have 20", "Your stock is full", or empty while the button works.
    std::string Reason() const;
    bool IsPurchasing() const { return m_Purchasing || m_Waiting; }
    IBombsInventory& Stock() { return *m_Inventory; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    static Engine::Task<void> PurchaseDone(Engine::Ref<BombProductUI> self, std::shared_ptr<BombsInventory> stock);
    void ShowCountAndPrice();
    void UpdateButton();
    void Succeeded();

    Engine::Ref<Engine::Button> m_PurchaseButton;
    Engine::Ref<Engine::CanvasGroup> m_CanvasGroup;
    Engine::Ref<Engine::AudioSource> m_AudioSource;
    std::shared_ptr<BombsInventory> m_Inventory;
    bool m_Purchasing = false;
    bool m_Waiting = false;  // pressed, the pause before the purchase running
    int m_ClickListener = 0;
    float m_PriceFontSize = 0;
};

}  // namespace Kestrune::Inventory::Bombs
