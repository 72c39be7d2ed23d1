#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "game/backend/CatalogItem.h"
#include "game/backend/ItemInstance.h"
#include "game/inventory/InventoryItemScriptableBase.h"

namespace Kestrune::Engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace Kestrune::Engine

namespace Kestrune::UI {
class DieView;
}

namespace Kestrune::Inventory {

// One design in a shop list: its picture or turning model, and its price in gems (not owned),
// "Activate" (owned, or a default given away) or "Active" (in use). A tap on a price asks the
// shop's confirmation first; then it buys the design with gems through the backend and activates
// it. A tap on "Activate" activates at once.
class InventoryItemUI : public Engine::Component {
public:
    // After the design was bought (the purchase effect listens).
    Engine::Event<InventoryItemUI*> OnPurchase;
    // When the entry shows itself as owned and active (its list deactivates the others).
    Engine::Event<InventoryItemUI*> OnActivate;
    // A tap on a price: the shop's confirmation opens for that entry.
    static Engine::Event<InventoryItemUI*>& OnPurchaseAsked();

    Engine::Ref<Engine::Text> CostText;
    Engine::Ref<Engine::Text> ActivateIndicatorText;
    Engine::Ref<Engine::GameObject> ActiveIndicator;
    Engine::Ref<Engine::GameObject> ActivateButtonIndicator;
    Engine::Ref<Engine::GameObject> CostButtonIndicator;
    Engine::Ref<Engine::GameObject> Content;
    Engine::Ref<Engine::GameObject> LoadingIndicator;
    Engine::Color ActiveColor = Engine::Color::White();
    Engine::Color InactiveColor = Engine::Color::White();
    Engine::Ref<Engine::Image> IconImage;
    Engine::Ref<UI::DieView> ModelRenderer;
    // Shown for a moment when a purchase or activation did not go through.
    Engine::Ref<Engine::GameObject> Notice;
    Engine::Ref<Engine::Text> NoticeText;
    Engine::Ref<Engine::Text> NameText;

    static constexpr const char* ActivateText = "Activate";
    static constexpr const char* ActiveText = "Active";
    static constexpr const char* UnavailableText = "Unavailable";
    static constexpr const char* PurchaseFailedText = "Purchase failed, try again";
    static constexpr const char* ActivationFailedText = "Not saved, try again";
    static constexpr float NoticeSeconds = 2.5f;
    // A card that a tap made the one in use fades to ActiveColor over this long.
    static constexpr float ActiveFadeSeconds = 0.35f;

    void Initialize(std::shared_ptr<const Scriptables::InventoryItemScriptableBase> settings,
                    const PlayFab::CatalogItem& catalogItem, std::optional<PlayFab::ItemInstance> inventoryInstance,
                    const std::string& userDataKey);
    // Bound to the entry's button: a purchase with gems is asked about first.
    void BuyOrActivate();
    // The purchase the confirmation was asked for, once the player said yes.
    void ConfirmPurchase();
    // Gems this entry charges when tapped: 0 once owned or for a design given away.
    int PriceToPay() const { return m_InventoryInstance || !m_Settings ? 0 : m_Price; }
    void UpdateUI(bool isPurchased, bool isActive);
    void DisabledUI();
    void SetLoading(bool isLoading);
    bool IsPurchased() const { return m_InventoryInstance.has_value(); }
    // The instance of this design in the cached backend inventory, or none.
    std::optional<PlayFab::ItemInstance> CurrentInventoryItem() const;

    const Scriptables::InventoryItemScriptableBase* Settings() const { return m_Settings.get(); }
    bool IsActive() const { return m_IsActive; }
    void SetActive(bool active) { m_IsActive = active; }
    bool IsLoading() const { return m_Loading; }
    bool IsDisabled() const { return m_Disabled; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static Engine::Task<void> Purchase(Engine::Ref<InventoryItemUI> self,
                                       std::shared_ptr<const Scriptables::InventoryItemScriptableBase> settings,
                                       std::string userDataKey, std::optional<PlayFab::ItemInstance> instance);
    void ShowNotice(const char* text);
    void StartPurchase();
    void ShowColourChange();
    void StopColourChange();
    void FindParts();

    Engine::Ref<Engine::CanvasGroup> m_CanvasGroup;
    Engine::Ref<Engine::Button> m_Button;
    Engine::Ref<Engine::Image> m_ButtonImage;
    std::optional<PlayFab::ItemInstance> m_InventoryInstance;
    std::shared_ptr<const Scriptables::InventoryItemScriptableBase> m_Settings;
    bool m_IsActive = false;
    int m_Price = 0;
    bool m_Shown = false;
    std::string m_UserDataKey;
    bool m_Loading = false;
    bool m_Disabled = false;
    int m_ClickListener = 0;
    Engine::CallHandle m_NoticeCall;
};

}  // namespace Kestrune::Inventory
