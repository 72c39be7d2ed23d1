/*
 * Takes one shop entry from set-up through tap, confirmation, purchase and activation. Initialize
 * stores design, price and ownership, then UpdateUI picks the face to show. A tap enters
 * BuyOrActivate, which either raises OnPurchaseAsked, to be resumed through ConfirmPurchase, or
 * goes straight on to StartPurchase. Purchase then runs as a coroutine with its own copies of the
 * data and reaches the entry only through a handle that may have gone empty. The loading, disabled
 * and active flags turn away taps that come at the wrong time.
 */
#include "game/scenes/shop/InventoryItemUI.h"

#include <algorithm>

#include "engine/async/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/backend/GlobalEventsManager.h"
#include "game/backend/PlayFabApiService.h"
#include "game/backend/PlayFabManager.h"
#include "game/common/Constants.h"
#include "game/scenes/shop/InventoryManager.h"
#include "engine/tween/Tweens.h"
#include "game/widgets/DieView.h"
#include "game/widgets/ImageColorTransition.h"
#include "game/persistence/SaveData.h"
#include "game/services/Exception.h"
#include "game/services/Logger.h"
#include "game/session/SessionEvent.h"
#include "game/wallet/GemsManager.h"

namespace Kestrune::Inventory {

using PlayFab::PlayFabApiService;
using PlayFab::PlayFabManager;

namespace {

// Used only as a tag: it gives this event its own SessionEvent type, so no definition is needed.
struct PurchaseAsked;

void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* g = object.Get()) g->SetActive(shown);
}

// Returns a copy of the first match, so the result stays valid when the list changes; an absent
// list counts as no match.
std::optional<PlayFab::ItemInstance> FindById(const std::optional<std::vector<PlayFab::ItemInstance>>& list,
                                              const std::string& id) {
    if (!list) return std::nullopt;
    const auto& items = *list;
    auto it = std::find_if(items.begin(), items.end(), [&](const PlayFab::ItemInstance& i) { return i.ItemId == id; });
    if (it == items.end()) return std::nullopt;
    return *it;
}

// Brings the local gem balance to what the backend reports, without sending anything back.
void TakeBackendGems(const PlayFab::GetUserInventoryResult& inventory) {
    // A missing currency map or gem entry leaves the local balance alone instead of counting as
    // zero.
    if (!inventory.VirtualCurrency) return;
    auto gems = inventory.VirtualCurrency->find(Constants::VirtualCurrencyGemsKey);
    if (gems == inventory.VirtualCurrency->end()) return;
    // With 70 gems on the backend and 100 here the difference is -30, so 30 are used up locally;
    // equal balances change nothing.
    const int difference = gems->second - Managers::GemsManager::Get();
    if (difference < 0) Managers::GemsManager::Use(-difference, false);
    if (difference > 0) Managers::GemsManager::Add(difference, false);
}

}  // namespace

Engine::Event<InventoryItemUI*>& InventoryItemUI::OnPurchaseAsked() {
    return SessionEvent<PurchaseAsked, InventoryItemUI*>::Of();
}

void InventoryItemUI::FindParts() {
    // Looks up a part only while its handle is empty, so the method can be called repeatedly,
    // before or after Awake.
    if (!m_CanvasGroup) m_CanvasGroup = GetComponent<Engine::CanvasGroup>();
    if (!m_Button) m_Button = GetComponent<Engine::Button>();
    if (!m_ButtonImage) m_ButtonImage = GetComponent<Engine::Image>();
}

void InventoryItemUI::Awake() {
    FindParts();
    if (Engine::Button* b = m_Button.Get()) {
        // The listener holds a handle instead of this, so a click arriving after the entry is gone
        // does nothing.
        Engine::Ref<InventoryItemUI> self(this);
        m_ClickListener = b->onClick.AddListener([self] {
            if (InventoryItemUI* entry = self.Get()) entry->BuyOrActivate();
        });
    }
}

void InventoryItemUI::OnDestroy() {
    if (Engine::Button* b = m_Button.Get()) b->onClick.RemoveListener(m_ClickListener);
}

void InventoryItemUI::Initialize(std::shared_ptr<const Scriptables::InventoryItemScriptableBase> settings,
                                 const PlayFab::CatalogItem& catalogItem,
                                 std::optional<PlayFab::ItemInstance> inventoryInstance, const std::string& userDataKey) {
    try {
        // Thrown to reach the catch below, which shows the entry as unavailable; a missing gem
        // price takes the same way.
        if (!settings) throw Exception("no design for catalogue item \"" + catalogItem.ItemId + "\"");
        m_InventoryInstance = std::move(inventoryInstance);
        m_Settings = std::move(settings);
        m_UserDataKey = userDataKey;
        m_Disabled = false;

        if (Engine::Text* name = NameText.Get()) name->text = m_Settings->Name;
        // The mesh name decides between model and icon: one is shown and the other hidden, also
        // when an entry is set up again.
        const bool model = !m_Settings->ModelMesh.empty();
        if (Engine::Image* icon = IconImage.Get()) {
            icon->GetGameObject().SetActive(!model);
            if (!model) icon->sprite = m_Settings->ThumbnailSprite;
        }
        if (UI::DieView* die = ModelRenderer.Get()) {
            die->GetGameObject().SetActive(model);
            if (model) die->style = m_Settings->ModelMaterial;
        }

        auto price = catalogItem.VirtualCurrencyPrices.find(Constants::VirtualCurrencyGemsKey);
        if (price == catalogItem.VirtualCurrencyPrices.end())
            throw Exception("catalogue item \"" + catalogItem.ItemId + "\" has no \"GM\" price");
        m_Price = static_cast<int>(price->second);
        if (Engine::Text* cost = CostText.Get()) cost->text = std::to_string(price->second);

        m_IsActive = false;
        // Until user data is loaded the entry counts as not active.
        if (const auto& data = PlayFabManager::UserData()) {
            auto record = data->find(m_UserDataKey);
            // A record naming a design the player does not own would leave an entry that shows a
            // price and cannot be bought; it counts only with the design owned.
            m_IsActive = record != data->end() && record->second.Value == catalogItem.ItemId &&
                         m_InventoryInstance.has_value();
        }
        // Without a manager the entry still works; it just gets no purchase effect.
        if (InventoryManager* manager = InventoryManager::Instance()) manager->Register(*this);
        // m_IsActive already holds the stored state, so UpdateUI sees no change and sets the
        // active colour without a fade.
        UpdateUI(m_InventoryInstance.has_value(), m_IsActive);
    } catch (const std::exception& e) {
        Logger::LogException(e);
        DisabledUI();
    }
}

// Resets the entry to a neutral look, then returns at the first face that fits: price, "Activate"
// or, at the end, "Active". It sets m_IsActive but does not clear it; Initialize and SetActive do
// that.
void InventoryItemUI::UpdateUI(bool isPurchased, bool isActive) {
    FindParts();  // a list may set an entry up before the entry has woken
    if (Engine::Text* t = ActivateIndicatorText.Get()) t->text = ActivateText;
    Show(ActiveIndicator, false);
    Show(ActivateButtonIndicator, false);
    Show(CostButtonIndicator, false);
    if (Engine::CanvasGroup* g = m_CanvasGroup.Get()) {
        g->interactable = true;
        g->alpha = 1;
    }
    // Must be worked out before m_Shown and m_IsActive change below. An owned entry already
    // showing "Activate" gives true for UpdateUI(true, true); the same call repeated gives false,
    // and so does the first showing.
    const bool becomesActive = m_Shown && !m_IsActive && isPurchased && isActive;
    m_Shown = true;
    // A fade still running could overwrite the colours set below.
    StopColourChange();
    if (Engine::Image* image = m_ButtonImage.Get()) image->color = InactiveColor;

    // A design given away needs no price face: taking it is only activating it.
    if (!isPurchased && m_Price > 0) {
        Show(CostButtonIndicator, true);
        return;
    }
    if (!isActive) {
        Show(ActivateButtonIndicator, true);
        return;
    }
    if (becomesActive)
        ShowColourChange();  // a tap made it the one in use: the card turns to its colour
    else if (Engine::Image* image = m_ButtonImage.Get())
        image->color = ActiveColor;
    Show(ActiveIndicator, true);
    Show(ActivateButtonIndicator, true);
    if (Engine::Text* t = ActivateIndicatorText.Get()) t->text = ActiveText;
    m_IsActive = true;
    // Raised last, so listeners find the entry's look and m_IsActive already up to date.
    OnActivate.Raise(this);
}

void InventoryItemUI::ShowColourChange() {
    if (!m_ButtonImage) return;
    auto* fade = GetGameObject().AddComponent<Utility::ImageColorTransition>();
    fade->StartColor = InactiveColor;
    fade->EndColor = ActiveColor;
    fade->Duration = ActiveFadeSeconds;
    fade->Ease = Engine::Ease::OutQuad;
    if (Engine::Image* image = m_ButtonImage.Get()) image->color = InactiveColor;
}

// Tween and component are removed separately, so neither is left to change a colour set
// afterwards.
void InventoryItemUI::StopColourChange() {
    if (Engine::Image* image = m_ButtonImage.Get()) Engine::Tweens::KillTweensOf(image);
    if (auto* fade = GetComponent<Utility::ImageColorTransition>()) Engine::GameObject::Destroy(fade);
}

// Also reached when Initialize fails before Awake, hence the search for parts. The "Activate"
// indicator is reused to carry the unavailable text, and dropping the instance makes IsPurchased
// false.
void InventoryItemUI::DisabledUI() {
    FindParts();
    m_InventoryInstance.reset();
    m_Disabled = true;
    Show(ActiveIndicator, false);
    Show(CostButtonIndicator, false);
    Show(ActivateButtonIndicator, true);
    if (Engine::Text* t = ActivateIndicatorText.Get()) t->text = UnavailableText;
    if (Engine::CanvasGroup* g = m_CanvasGroup.Get()) {
        g->interactable = false;
        g->alpha = 0.5f;
    }
    if (Engine::Button* b = m_Button.Get()) b->interactable = false;
}

// Passing false restores full alpha and input without looking at m_Disabled; BuyOrActivate and
// ConfirmPurchase return before calling it for a disabled entry.
void InventoryItemUI::SetLoading(bool isLoading) {
    FindParts();
    m_Loading = isLoading;
    Show(LoadingIndicator, isLoading);
    Show(Content, !isLoading);
    if (Engine::CanvasGroup* g = m_CanvasGroup.Get()) {
        g->interactable = !isLoading;
        g->alpha = isLoading ? 0.5f : 1.0f;
    }
    if (Engine::Button* b = m_Button.Get()) b->interactable = !isLoading;
}

// Reads the cached backend result, not m_InventoryInstance, so the two can differ after the cache
// changes.
std::optional<PlayFab::ItemInstance> InventoryItemUI::CurrentInventoryItem() const {
    const auto& inventory = PlayFabManager::InventoryResult();
    if (!inventory || !m_Settings) return std::nullopt;
    return FindById(inventory->Inventory, m_Settings->Id);
}

void InventoryItemUI::BuyOrActivate() {
    if (m_IsActive || m_Loading || m_Disabled || !m_Settings) return;
    SetLoading(true);
    // Only a design not yet owned is checked against the balance: with 50 gems and a cost of 80
    // the tap ends here, with loading switched off again.
    if (!m_InventoryInstance && DataPersistence::SaveData::State().Currency.Gems < m_Settings->Cost) {
        Shop::GlobalEventsManager::InvokeInsufficientGems();
        SetLoading(false);
        return;
    }
    if (PriceToPay() > 0) {
        // Gems are spent only after the player saw price and balance once more.
        SetLoading(false);
        // Loading has to be off by now, because ConfirmPurchase returns at once while m_Loading is
        // set.
        OnPurchaseAsked().Raise(this);
        return;
    }
    // Reached by owned or free designs with loading still on; Purchase switches it off when it
    // ends.
    StartPurchase();
}

void InventoryItemUI::ConfirmPurchase() {
    // The checks of BuyOrActivate are repeated, since state and balance may have changed while the
    // question was open.
    if (m_IsActive || m_Loading || m_Disabled || !m_Settings) return;
    if (!m_InventoryInstance && DataPersistence::SaveData::State().Currency.Gems < m_Settings->Cost) {
        Shop::GlobalEventsManager::InvokeInsufficientGems();
        return;
    }
    // Set before the coroutine starts, so another tap is turned away until it finishes.
    SetLoading(true);
    StartPurchase();
}

void InventoryItemUI::StartPurchase() {
    // The purchase runs on its own: once the backend has been asked, the local side must follow
    // its answer even if the shop is closed meanwhile.
    Engine::Spawn(Purchase(Engine::Ref<InventoryItemUI>(this), m_Settings, m_UserDataKey, m_InventoryInstance));
}

// Parameters are taken by value because the coroutine can outlive the entry. Each use of the entry
// fetches it again from self, as it may be destroyed during a co_await.
Engine::Task<void> InventoryItemUI::Purchase(Engine::Ref<InventoryItemUI> self,
                                             std::shared_ptr<const Scriptables::InventoryItemScriptableBase> settings,
                                             std::string userDataKey, std::optional<PlayFab::ItemInstance> instance) {
    const std::string id = settings->Id;
    const std::string gems = Constants::VirtualCurrencyGemsKey;
    try {
        // An instance passed in means the design is owned, and only the activation below remains.
        if (!instance) {
            std::optional<PlayFab::ItemInstance> item;
            // The cached inventory is searched first, so a design already held there is not bought
            // a second time.
            if (const auto& inventory = PlayFabManager::InventoryResult()) item = FindById(inventory->Inventory, id);
            if (!item) {
                auto result = co_await PlayFabApiService::PurchaseItem(id, settings->Cost, gems);
                if (result && !result->Items.empty()) {
                    item = result->Items.front();
                    PlayFabManager::AddToInventory({*item});
                    // The backend has charged by now; the local balance only follows, hence false
                    // as in TakeBackendGems.
                    Managers::GemsManager::Use(settings->Cost, false);
                } else if (PlayFabApiService::IsClientLoggedIn()) {
                    // A refusal may be the answer to a purchase whose first reply was lost: the
                    // backend then already holds the design and has taken its price. Look.
                    auto fresh = co_await PlayFabApiService::GetPlayerInventoryAsync();
                    // If this fetch fails too, item stays empty and the purchase is reported as
                    // failed.
                    if (fresh) {
                        item = FindById(fresh->Inventory, id);
                        if (item) {
                            PlayFabManager::AddToInventory({*item});
                            // Matches the reported balance instead of subtracting the cost, which
                            // could count the price twice if the local balance already reflects
                            // it.
                            TakeBackendGems(*fresh);
                        }
                    }
                }
            } else {
                // Held on the backend already (bought between two loads): the price was taken there.
                Managers::GemsManager::Use(settings->Cost, false);
            }
            if (!item) {
                Logger::LogWarning("Purchase failed");
                if (InventoryItemUI* entry = self.Get()) {
                    entry->SetLoading(false);
                    entry->ShowNotice(PurchaseFailedText);
                }
                co_return;
            }
            instance = item;
            if (InventoryItemUI* entry = self.Get()) {
                // Ownership is recorded before activation is tried, so a failed activation leaves
                // an owned entry that costs nothing to tap again.
                entry->m_InventoryInstance = item;
                entry->OnPurchase.Raise(entry);
            }
        }
        const PlayFab::UserDataMap activation{{userDataKey, id}};
        auto stored = co_await PlayFabApiService::UpdateUserDataAsync(activation);
        if (InventoryItemUI* entry = self.Get()) {
            entry->SetLoading(false);
            // The entry turns active only if the backend stored the choice; otherwise it shows
            // "Activate" with a notice.
            entry->UpdateUI(true, stored.has_value());
            if (!stored) entry->ShowNotice(ActivationFailedText);
        }
    } catch (const std::exception& e) {
        Logger::LogException(e);
        // Ends the loading state after an exception, so the entry can be tapped again.
        if (InventoryItemUI* entry = self.Get()) entry->SetLoading(false);
    }
}

void InventoryItemUI::ShowNotice(const char* text) {
    if (Engine::Text* t = NoticeText.Get()) t->text = text;
    Show(Notice, true);
    // Without this, a notice shown 2 seconds after another would be hidden by the earlier call
    // after only 0.5 seconds.
    m_NoticeCall.Cancel();
    m_NoticeCall = Engine::Runtime::Current().GetScheduler().Invoke(
        NoticeSeconds, [this] { Show(Notice, false); }, InstanceId());
}

}  // namespace Kestrune::Inventory
