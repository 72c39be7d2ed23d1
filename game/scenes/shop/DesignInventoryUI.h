#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/backend/PlayFabApiService.h"
#include "game/backend/PlayFabManager.h"
#include "game/common/Constants.h"
#include "game/scenes/shop/AbstractInventoryUI.h"
#include "game/scenes/shop/InventoryItemUI.h"
#include "game/services/Exception.h"
#include "game/services/Logger.h"

namespace Kestrune::Inventory {

// A design list of one class (boards, pieces or dice), built from the cached cloud data while
// signed in. `Kind` names the class, its design manager and the user-data key of its active id.
// The screen builds its entries once and throws them away when the sign-in state changes, so
// the next data load builds them for the new player.
template <typename Kind>
class DesignInventoryUI : public AbstractInventoryUI {
public:
    using Entries = std::vector<Engine::Ref<InventoryItemUI>>;

    static constexpr const char* SignInText = "Sign in to browse the designs";
    static constexpr const char* WaitText = "Opening the shop...";
    // Says why the list is empty (signed out, or the data still on their way).
    Engine::Ref<Engine::GameObject> EmptyNotice;

    // The entry template; each list names its own field (BoardItemPrefab, PiecePrefab, DicePrefab).
    virtual const Engine::ObjectTemplate& EntryTemplate() const = 0;

    // The entries of the loaded scene's list of this class; none without one.
    static const Entries& Items() {
        static const Entries none;
        const DesignInventoryUI* list = InScene();
        return list ? list->m_Items : none;
    }
    // The loaded scene's list of this class has been built.
    static bool IsInitialized() {
        const DesignInventoryUI* list = InScene();
        return list && list->m_Initialized;
    }
    static const DesignInventoryUI* InScene() {
        return Engine::Runtime::Current().FindObjectOfType<DesignInventoryUI>(true);
    }

    // Builds the list from the cache; once per sign-in, a second call does nothing.
    void Initialize() {
        if (m_Initialized) return;
        DestroyEntries();  // entries of an earlier build that stopped halfway
        BeforeBuild();
        static const std::vector<PlayFab::ItemInstance> none;
        const auto& result = PlayFab::PlayFabManager::InventoryResult();
        const auto& owned = result && result->Inventory ? *result->Inventory : none;
        std::vector<const PlayFab::ItemInstance*> ownedOfClass;
        for (const auto& i : owned)
            if (i.ItemClass == Kind::ItemClass) ownedOfClass.push_back(&i);
        const bool ownsAny = !ownedOfClass.empty();
        const auto& designs = Kind::Manager::Get();

        for (const PlayFab::CatalogItem& c : PlayFab::PlayFabManager::Catalog()) {
            if (c.ItemClass != Kind::ItemClass) continue;
            auto asset = std::find_if(designs.begin(), designs.end(), [&](const auto& d) { return d->Id == c.ItemId; });
            if (asset == designs.end()) continue;  // sold, but not drawn by this build
            auto price = c.VirtualCurrencyPrices.find(Constants::VirtualCurrencyGemsKey);
            if (price == c.VirtualCurrencyPrices.end()) {
                // The list stops here and is not marked built: the next data load tries again.
                Logger::LogException(Exception("catalogue item \"" + c.ItemId + "\" has no \"GM\" price", "Inventory",
                                               "DesignInventoryUI.Initialize"));
                return;
            }
            std::optional<PlayFab::ItemInstance> instance;
            for (const PlayFab::ItemInstance* i : ownedOfClass)
                if (i->ItemId == c.ItemId) {
                    instance = *i;
                    break;
                }
            Engine::GameObject* object = Engine::Runtime::Current().Instantiate(EntryTemplate(), Content.Get());
            InventoryItemUI* entry = object ? object->GetComponent<InventoryItemUI>() : nullptr;
            if (!entry) continue;
            PlaceEntry(*object, m_Items.size());
            Engine::Ref<DesignInventoryUI> self(this);
            m_EntrySubscriptions.push_back(entry->OnActivate.Subscribe([self](InventoryItemUI* e) {
                if (DesignInventoryUI* list = self.Get(); list && e) list->OnActivate(*e);
            }));
            (*asset)->Cost = static_cast<int>(std::min<uint32_t>(price->second, 999999));
            entry->Initialize(*asset, c, instance, Kind::UserDataKey);
            if (!ownsAny && (*asset)->IsDefault) {
                entry->SetActive(true);
                entry->UpdateUI(true, true);
            }
            m_Items.emplace_back(entry);
            AfterEntry(*entry);
        }
        AfterBuild();
        m_Initialized = true;
        UpdateEmptyNotice();
    }

    // The list's answer to an entry that became active: the others let go, the id is stored.
    void OnActivate(InventoryItemUI& entry) {
        const std::string id = entry.Settings() ? entry.Settings()->Id : std::string();
        for (const auto& ref : m_Items) {
            InventoryItemUI* e = ref.Get();
            if (!e || e == &entry || !e->Settings() || e->Settings()->Id == id) continue;
            if (e->IsActive() && e->IsPurchased()) {
                e->SetActive(false);
                e->UpdateUI(true, false);
            }
        }
        // The default shows as active without being owned: deactivate it too when another wins.
        for (const auto& ref : m_Items)
            if (InventoryItemUI* e = ref.Get(); e && e != &entry && e->IsActive() && !e->IsPurchased()) {
                e->SetActive(false);
                e->UpdateUI(false, false);
            }
        Kind::SetActiveId(id);
    }

protected:
    bool Built() const { return m_Initialized; }
    void Awake() override { AbstractInventoryUI::Awake(); }

    void OnEnable() override {
        UpdateEmptyNotice();
        if (!PlayFab::PlayFabApiService::IsClientLoggedIn()) return;
        if (m_Initialized)
            AfterReshow();
        else if (PlayFab::PlayFabManager::IsDataLoaded())
            Initialize();
        ListenWhileEnabled(PlayFab::PlayFabManager::OnDataLoaded().Subscribe([this] { Initialize(); }));
    }

    // The entries go with the screen (they are its children): the list forgets them with it.
    void OnDestroy() override {
        AbstractInventoryUI::OnDestroy();
        m_EntrySubscriptions.clear();
        m_Items.clear();
        AfterClear();
        m_Initialized = false;
    }

    // Another player, or none: the entries go, and the next data load builds the list again.
    void OnLoginStateChanged() override {
        DestroyEntries();
        m_Initialized = false;
        UpdateEmptyNotice();
    }

    void UpdateEmptyNotice() {
        Engine::GameObject* notice = EmptyNotice.Get();
        if (!notice) return;
        bool any = false;
        for (const auto& ref : m_Items) any = any || static_cast<bool>(ref);
        notice->SetActive(!any);
        if (auto* text = notice->GetComponent<Engine::Text>())
            text->text = PlayFab::PlayFabApiService::IsClientLoggedIn() ? WaitText : SignInText;
    }

    // Hooks of the dice list, which turns its models.
    virtual void BeforeBuild() {}
    virtual void AfterEntry(InventoryItemUI&) {}
    virtual void AfterBuild() {}
    virtual void AfterReshow() {}
    virtual void AfterClear() {}

    // Two columns, top to bottom.
    static constexpr float EntryWidth = 440, EntryHeight = 420, Gap = 22;
    static void PlaceEntry(Engine::GameObject& object, size_t index) {
        const float col = static_cast<float>(index % 2), row = static_cast<float>(index / 2);
        object.GetRectTransform()->Place({(col - 0.5f) * (EntryWidth + Gap), -EntryHeight / 2 - row * (EntryHeight + Gap)},
                                         {EntryWidth, EntryHeight});
        if (auto* rt = object.GetRectTransform()) {
            rt->SetAnchors({0.5f, 1}, {0.5f, 1});
        }
    }

private:
    void DestroyEntries() {
        m_EntrySubscriptions.clear();
        for (const auto& ref : m_Items)
            if (InventoryItemUI* e = ref.Get()) Engine::GameObject::Destroy(&e->GetGameObject());
        m_Items.clear();
        AfterClear();
    }
    std::vector<Engine::Subscription> m_EntrySubscriptions;
    Entries m_Items;
    bool m_Initialized = false;
};

}  // namespace Kestrune::Inventory
