/*
 * Sells bombs one press at a time and keeps count, price and button in step with the stock and the
 * coins. Buy checks the press, sets m_Waiting and schedules PurchaseDone, which sets m_Purchasing
 * and takes the price, through the backend when signed in. It ends in Succeeded, or adds the bomb
 * straight to the shared stock if the entry is gone. Every change of the two flags must be
 * followed by ShowCountAndPrice and UpdateButton, or the display goes stale.
 */
#include "game/battle/BombProductUI.h"

#include <string>

#include "engine/async/Delay.h"
#include "engine/async/Routine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/backend/GlobalEventsManager.h"
#include "game/backend/PlayFabApiService.h"
#include "game/backend/PlayFabManager.h"
#include "game/services/Logger.h"
#include "game/services/LudoAnalytics.h"
#include "game/wallet/CoinsManager.h"

namespace Kestrune::Inventory::Bombs {

using Managers::CoinsManager;
using PlayFab::PlayFabApiService;

void BombProductUI::Awake() {
    m_PurchaseButton = GetComponent<Engine::Button>();
    m_CanvasGroup = GetComponent<Engine::CanvasGroup>();
    m_AudioSource = GetComponent<Engine::AudioSource>();
    // OnEnable dereferences this at once, so it has to be created here. It is shared because a
    // running purchase may outlive the entry.
    m_Inventory = std::make_shared<BombsInventory>(Enums::PlayerId::One);
    if (Engine::Button* b = m_PurchaseButton.Get()) {
        Engine::Ref<BombProductUI> self(this);
        m_ClickListener = b->onClick.AddListener([self] {
            if (BombProductUI* p = self.Get()) p->Buy();
        });
    }
}

void BombProductUI::OnDestroy() {
    if (Engine::Button* b = m_PurchaseButton.Get()) b->onClick.RemoveListener(m_ClickListener);
}

void BombProductUI::OnEnable() {
    // Stock and coins may have changed while the entry was off, so it redraws before it listens.
    ShowCountAndPrice();
    UpdateButton();
    ListenWhileEnabled(m_Inventory->OnCountChanged().Subscribe([this](int) {
        ShowCountAndPrice();
        UpdateButton();
    }));
    ListenWhileEnabled(CoinsManager::OnCountChanged().Subscribe([this](int) { UpdateButton(); }));
    // Bought elsewhere (another product display): the stored count changed under this one.
    ListenWhileEnabled(Shop::GlobalEventsManager::OnBombPurchase().Subscribe([this] {
        ShowCountAndPrice();
        UpdateButton();
    }));
}

void BombProductUI::ShowCountAndPrice() {
    if (Engine::Text* t = BombsCountText.Get()) t->text = std::to_string(m_Inventory->Get());
    if (Engine::Text* t = PurchaseButtonText.Get()) {
        // The authored size is remembered once, so each fit starts from it and not from an already
        // shrunk text.
        if (m_PriceFontSize <= 0) m_PriceFontSize = t->fontSize;
        t->text = IsPurchasing() ? PurchasingText : std::to_string(Cost());
        // "Purchasing..." is longer than a price: it shrinks to fit the button face.
        t->fontSize = m_PriceFontSize;
        const float room = t->GetGameObject().GetRectTransform() ? t->GetGameObject().GetRectTransform()->Size().x : 0;
        const float width = t->PreferredWidth();
        // Scales in proportion: size 30 with a text 150 wide and room for 100 gives 20. The width
        // has to be measured at the full size set above.
        if (room > 0 && width > room) t->fontSize = m_PriceFontSize * room / width;
    }
}

std::string BombProductUI::Reason() const {
    // Checked before the coins, so a full stock is the reason given even when the coins are short
    // too. A running purchase gives no reason, although the button is off then.
    if (m_Inventory && m_Inventory->Get() >= m_Inventory->Max()) return "Your stock is full";
    const int coins = CoinsManager::Get();
    if (coins < Cost()) return "Needs " + std::to_string(Cost()) + " coins: you have " + std::to_string(coins);
    return {};
}

void BombProductUI::UpdateButton() {
    // Coins equal to the cost are enough.
    const bool can = !IsPurchasing() && CoinsManager::Get() >= Cost() && m_Inventory->Get() < m_Inventory->Max();
    const std::string reason = Reason();
    if (Engine::Text* t = ReasonText.Get()) {
        t->text = reason;
        t->GetGameObject().SetActive(!reason.empty());
    }
    if (Engine::GameObject* about = About.Get()) about->SetActive(reason.empty());
    if (Engine::Button* b = m_PurchaseButton.Get()) b->interactable = can;
    if (Engine::CanvasGroup* g = m_CanvasGroup.Get()) {
        g->interactable = can;
        g->alpha = can ? 1.0f : 0.5f;
    }
}

void BombProductUI::Buy() {
    if (m_Purchasing) return;
    const int coins = CoinsManager::Get();
    // Logged ahead of the coin check, so presses without enough coins are counted too.
    LudoAnalytics::LogEvent(LudoAnalytics::EventPurchaseBomb, {{"coins", coins}, {"cost", Cost()}});
    if (coins < Cost() || m_Waiting) return;  // a second press in the pause buys nothing more
    if (m_Inventory->Get() >= m_Inventory->Max()) {
        // A full stock would keep 99 and take the coins all the same.
        Logger::LogWarning("Bomb stock is full");
        UpdateButton();
        return;
    }
    // Covers the pause until PurchaseDone takes over with m_Purchasing; IsPurchasing joins the two
    // for the display.
    m_Waiting = true;
    ShowCountAndPrice();
    UpdateButton();
    const float delay = Engine::Random::Range(MinDelay, MaxDelay);
    // The pause belongs to the entry (closing the shop forgets the press); the purchase itself,
    // once the backend has been asked, runs to its end on its own.
    Engine::Ref<BombProductUI> self(this);
    // The callback holds its own share of the stock, so the bomb can still be credited once the
    // entry is destroyed.
    auto stock = m_Inventory;
    Engine::Runtime::Current().GetScheduler().Invoke(
        delay,
        [self, stock] {
            if (BombProductUI* p = self.Get()) p->m_Waiting = false;
            Engine::Spawn(PurchaseDone(self, stock));
        },
        InstanceId());
}

// Static, with its parameters by value, so the coroutine keeps them across the await. The entry
// may die meanwhile, so the code after the await resolves self again and never uses p.
Engine::Task<void> BombProductUI::PurchaseDone(Engine::Ref<BombProductUI> self, std::shared_ptr<BombsInventory> stock) {
    BombProductUI* p = self.Get();
    if (!p || p->m_Purchasing) co_return;
    p->m_Purchasing = true;
    const int cost = p->Cost();
    const std::string item = Constants::BombItemId, coins = Constants::VirtualCurrencyCoinsKey;
    if (!PlayFabApiService::IsClientLoggedIn()) {
        CoinsManager::Use(cost, true);
    } else {
        auto result = co_await PlayFabApiService::PurchaseItem(item, cost, coins);
        if (!result) {
            // On failure no coins are taken here and no bomb is added; clearing the flag makes the
            // button usable again.
            if (BombProductUI* q = self.Get()) {
                q->m_Purchasing = false;
                q->ShowCountAndPrice();
                q->UpdateButton();
            }
            co_return;
        }
        // The backend took the price itself; its topped-up stock joins the cached inventory.
        PlayFab::PlayFabManager::AddToInventory(result->Items);
        CoinsManager::Use(cost, false);
    }
    if (BombProductUI* q = self.Get()) {
        q->Succeeded();
    } else {
        // With the entry gone there is no sound or effect, but the bomb is still credited and
        // announced.
        stock->Add(1);
        Shop::GlobalEventsManager::InvokeBombPurchase();
    }
}

void BombProductUI::Succeeded() {
    if (Engine::AudioSource* audio = m_AudioSource.Get()) audio->Play();
    if (PurchaseEffect) Engine::Runtime::Current().Instantiate(PurchaseEffect, &GetGameObject());
    // Cleared before Add, so a redraw set off by the count change already shows the price again.
    m_Purchasing = false;
    m_Inventory->Add(1);
    ShowCountAndPrice();
    UpdateButton();
    // Raised after Add, so listeners that read the count find the new bomb in it.
    Shop::GlobalEventsManager::InvokeBombPurchase();
}

}  // namespace Kestrune::Inventory::Bombs
