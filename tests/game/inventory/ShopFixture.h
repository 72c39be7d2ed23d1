#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../backend/BackendClientFixture.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "game/backend/GlobalEventsManager.h"
#include "game/inventory/BoardManager.h"
#include "game/scenes/shop/BoardsInventoryUI.h"
#include "game/inventory/DiceManager.h"
#include "game/scenes/shop/DicesInventoryUI.h"
#include "game/scenes/shop/InventoryItemUI.h"
#include "game/inventory/PieceManager.h"
#include "game/scenes/shop/PiecesInventoryUI.h"
#include "game/scenes/shop/PurchaseConfirmPopup.h"
#include "game/scenes/shop/ShopTab.h"
#include "game/widgets/Popup.h"
#include "platform/AnalyticsSink.h"

namespace Kestrune::Inventory::Testing {

// The shop built in a headless engine against the real local backend on a loopback port (through
// the recording tap) and the real save record of the test's own data folder.
class ShopTest : public PlayFab::Testing::BackendClientTest {
public:
    void SetUp() override {
        BackendClientTest::SetUp();
        m_GemsSubscription = Shop::GlobalEventsManager::OnInsufficientGems().Subscribe([this] { ++m_InsufficientGems; });
    }
    void TearDown() override {
        m_GemsSubscription.Unsubscribe();
        if (Engine::GameObject* c = m_Canvas.Get()) Engine::GameObject::Destroy(c);
        m_Runner->StepFrames(2);
        BackendClientTest::TearDown();
    }

    // Signs in as `name`, gives the account `gems` on the backend and loads the cloud data.
    void SignInAndLoad(const std::string& name, int gems = 0) {
        SignInAs(name);
        if (gems > 0) Backend("AddUserVirtualCurrency", {{"VirtualCurrency", "GM"}, {"Amount", gems}});
        ASSERT_TRUE(Run(PlayFab::PlayFabManager::LoadData()).has_value());
    }
    // Signs out as the sign-in screens do: credentials forgotten, the state change announced.
    void SignOut() {
        PlayFab::PlayFabApiService::ForgetAllCredentials();
        Shop::GlobalEventsManager::InvokeLoginStateChanged();
    }

    ShopTab* BuildShop() {
        Engine::GameObject* canvas = Engine::UiBuilder::MakeCanvas("Shop Canvas");
        Engine::UiBuilder::MakeFill(canvas, "Background", Engine::UiTheme::Background(), Engine::Color::White());
        m_Canvas = canvas;
        ShopTab* shop = ShopTab::Build(canvas, [this](int tab) { m_SelectedTabs.push_back(tab); });
        m_Runner->StepFrames(2);
        return shop;
    }

    // Shows one category of the shop (a list builds when it is first shown).
    void Show(ShopTab::Section section) {
        ShopTab* shop = Engine::Runtime::Current().FindObjectOfType<ShopTab>();
        ASSERT_TRUE(shop);
        shop->Show(section);
        m_Runner->StepFrames(2);
    }

    template <typename List>
    static InventoryItemUI* Entry(const std::string& id) {
        for (const auto& ref : List::Items())
            if (InventoryItemUI* e = ref.Get(); e && e->Settings() && e->Settings()->Id == id) return e;
        return nullptr;
    }
    static std::string Caption(InventoryItemUI& e) {
        return e.ActivateIndicatorText ? e.ActivateIndicatorText->text : std::string();
    }
    static bool Shown(const Engine::Ref<Engine::GameObject>& g) { return g && g->ActiveSelf(); }
    // What the entry shows: "price 180", "Activate", "Active" or "Unavailable".
    static std::string Face(InventoryItemUI& e) {
        if (Shown(e.CostButtonIndicator)) return "price " + e.CostText->text;
        return Caption(e) + (Shown(e.ActiveIndicator) ? " marked" : "");
    }

    // Taps the entry, says yes when the shop asks before spending gems, and waits until the
    // purchase or activation is over.
    void Tap(InventoryItemUI& e) {
        Engine::Ref<InventoryItemUI> ref(&e);
        e.BuyOrActivate();
        if (PurchaseConfirmPopup* ask = Asking(); ask && ask->Asked() == &e) {
            m_Runner->RunFor(Popup::AnimationDuration + 0.1);
            ask->Buy();
        }
        StepUntil([&] { return !ref || !ref->IsLoading(); });
        Drain();
    }
    // A real tap on the middle of a named, active object under `root`, then the button's press
    // animation before its action runs.
    void Press(Engine::GameObject& root, const std::string& name) {
        Engine::GameObject* g = root.FindInChildren(name);
        ASSERT_NE(g, nullptr) << name;
        const Engine::Vec3 p = g->GetTransform().Position();
        Engine::Input::Get().InjectTap({p.x, p.y});
        m_Runner->Step();
        m_Runner->RunFor(0.3);
    }
    // The shop's purchase question while it is open or opening.
    static PurchaseConfirmPopup* Asking() {
        auto* ask = Engine::Runtime::Current().FindObjectOfType<PurchaseConfirmPopup>();
        Popup* popup = ask ? ask->GetComponent<Popup>() : nullptr;
        return popup && (popup->IsOpen() || popup->IsOpening()) ? ask : nullptr;
    }

    // What the backend holds for the signed-in player.
    nlohmann::json BackendItems() { return Backend("GetUserInventory").at("data").at("Inventory"); }
    bool BackendOwns(const std::string& id) {
        for (const auto& i : BackendItems())
            if (i.at("ItemId") == id) return true;
        return false;
    }
    std::string BackendUserData(const std::string& key) {
        auto reply = Backend("ExecuteCloudScript", {{"FunctionName", "loadInitialData"}});
        const auto& data = reply.at("data").at("FunctionResult").at("Data");
        return data.contains(key) ? data.at(key).at("Value").get<std::string>() : std::string();
    }
    int Requests(const std::string& operation) const {
        int n = 0;
        for (const auto& op : m_Proxy->Operations()) n += op == operation;
        return n;
    }
    // The analytics events named `name`, with their integer parameters as "name=value".
    static std::vector<std::string> EventsNamed(const std::string& name) {
        std::vector<std::string> out;
        std::ifstream in(Platform::AnalyticsSink::FilePath());
        for (std::string line; std::getline(in, line);) {
            const auto e = nlohmann::json::parse(line, nullptr, false);
            if (e.is_discarded() || e.value("name", "") != name) continue;
            std::string text;
            for (const auto& p : e.value("parameters", nlohmann::json::array()))
                text += (text.empty() ? "" : " ") + p.value("name", "") + "=" + p.at("value").dump();
            out.push_back(text);
        }
        return out;
    }

    Engine::Ref<Engine::GameObject> m_Canvas;
    std::vector<int> m_SelectedTabs;
    int m_InsufficientGems = 0;
    Engine::Subscription m_GemsSubscription;
};

}  // namespace Kestrune::Inventory::Testing
