// Buying and activating designs in the shop, through the real local backend and the real save
// record: the backend, the cached cloud view and the local record must agree after every tap.
#include "ShopFixture.h"

#include "game/scenes/shop/InventoryManager.h"
#include "game/inventory/RotateJob.h"
#include "engine/ui/Image.h"
#include "game/widgets/Popup.h"
#include "game/match_ui/InsufficientGemsPopup.h"
#include "game/persistence/SaveData.h"

namespace Kestrune::Inventory::Testing {
namespace {

using DataPersistence::SaveData;
using PlayFab::PlayFabManager;

TEST_F(ShopTest, SignedInOwningNothingTheDefaultsShowActiveAndTheOthersTheirCataloguePrice) {
    SignInAndLoad("ada");
    BuildShop();
    Show(ShopTab::Section::Pieces);
    Show(ShopTab::Section::Dice);
    ASSERT_EQ(BoardsInventoryUI::BoardItems().size(), Managers::BoardManager::Get().size());
    ASSERT_EQ(PiecesInventoryUI::Pieces().size(), Managers::PieceManager::Get().size());
    ASSERT_EQ(DicesInventoryUI::Dices().size(), Managers::DiceManager::Get().size());
    EXPECT_EQ(Face(*Entry<BoardsInventoryUI>("board_design_0")), "Active marked");
    EXPECT_EQ(Face(*Entry<PiecesInventoryUI>("piece_design_0")), "Active marked");
    EXPECT_EQ(Face(*Entry<DicesInventoryUI>("dice_design_0")), "Active marked");
    // The catalogue's price, not the design's own, is what the entry shows and charges.
    for (const auto& c : PlayFabManager::Catalog())
        if (c.ItemClass == "Board" && c.ItemId != "board_design_0") {
            InventoryItemUI* e = Entry<BoardsInventoryUI>(c.ItemId);
            ASSERT_TRUE(e) << c.ItemId;
            const uint32_t gm = c.VirtualCurrencyPrices.at("GM");
            // A design given away offers to be activated, never a price of nothing.
            EXPECT_EQ(Face(*e), gm == 0 ? std::string("Activate") : "price " + std::to_string(gm));
            EXPECT_EQ(e->Settings()->Cost, static_cast<int>(c.VirtualCurrencyPrices.at("GM")));
        }
    EXPECT_EQ(Managers::BoardManager::GetBoardId(), "board_design_0");
}

TEST_F(ShopTest, BuyingWithEnoughGemsChargesOnceAndActivatesEverywhere) {
    SignInAndLoad("ada", 300);
    BuildShop();
    InventoryItemUI* wood = Entry<BoardsInventoryUI>("board_design_2");
    ASSERT_TRUE(wood);
    const int price = wood->Settings()->Cost;
    ASSERT_EQ(SaveData::State().Currency.Gems, 300);
    // The purchase effect plays where the entry is, as the purchase is announced (the manager
    // heard of it first: it registered when the entry was set up).
    int effects = 0;
    auto effect = wood->OnPurchase.Subscribe([&](InventoryItemUI* e) {
        InventoryManager* manager = InventoryManager::Instance();
        ASSERT_TRUE(manager && e);
        EXPECT_TRUE(manager->GetGameObject().FindChild("Purchase Effect"));
        EXPECT_EQ(manager->GetTransform().Position(), e->GetTransform().Position());
        ++effects;
    });
    m_Proxy->Clear();
    Tap(*wood);
    EXPECT_EQ(effects, 1);

    EXPECT_EQ(Requests("PurchaseItem"), 1);
    EXPECT_EQ(Requests("SubtractUserVirtualCurrency"), 0) << "the purchase charges the backend itself";
    EXPECT_EQ(Balance("GM"), 300 - price);
    EXPECT_EQ(SaveData::State().Currency.Gems, 300 - price);
    EXPECT_TRUE(BackendOwns("board_design_2"));
    EXPECT_EQ(BackendUserData("ActiveBoardId"), "board_design_2");
    EXPECT_EQ(Managers::BoardManager::GetBoardId(), "board_design_2");
    EXPECT_EQ(Face(*wood), "Active marked");
    EXPECT_EQ(Face(*Entry<BoardsInventoryUI>("board_design_0")), "Activate") << "one active entry per class";
    // Written to the record on disk, not only held in memory.
    SaveData::LoadLocal();
    EXPECT_EQ(SaveData::State().ActiveBoardId, "board_design_2");
    EXPECT_EQ(SaveData::State().Currency.Gems, 300 - price);
    // Tapping the active entry does nothing at all.
    m_Proxy->Clear();
    Tap(*wood);
    EXPECT_TRUE(m_Proxy->Operations().empty());
}

TEST_F(ShopTest, TooFewGemsOpensThePopupAndChangesNothingAnywhere) {
    SignInAndLoad("ada", 100);
    BuildShop();
    InventoryItemUI* marble = Entry<BoardsInventoryUI>("board_design_3");
    ASSERT_TRUE(marble);
    ASSERT_GT(marble->Settings()->Cost, 100);
    m_Proxy->Clear();
    Tap(*marble);
    EXPECT_EQ(m_InsufficientGems, 1);
    EXPECT_TRUE(m_Proxy->Operations().empty()) << "no backend call";
    EXPECT_EQ(Balance("GM"), 100);
    EXPECT_EQ(SaveData::State().Currency.Gems, 100);
    EXPECT_FALSE(BackendOwns("board_design_3"));
    EXPECT_EQ(Managers::BoardManager::GetBoardId(), "board_design_0");
    EXPECT_EQ(Face(*marble), "price " + std::to_string(marble->Settings()->Cost));
    EXPECT_FALSE(marble->IsLoading());

    // The popup opened; its button closes it and selects the shop, the first tab.
    auto* popup = Engine::Runtime::Current().FindObjectOfType<InsufficientGemsPopup>();
    ASSERT_TRUE(popup);
    Popup* window = popup->GetComponent<Popup>();
    ASSERT_TRUE(window);
    m_Runner->RunFor(Popup::AnimationDuration + 0.1);
    EXPECT_TRUE(window->IsOpen());
    popup->GoToShop();
    EXPECT_EQ(m_SelectedTabs, std::vector<int>{0});

    // Opened inside the shop, it also just closes, leaving the tab as it is.
    m_Runner->RunFor(Popup::AnimationDuration + 0.1);
    Tap(*marble);
    m_Runner->RunFor(Popup::AnimationDuration + 0.1);
    ASSERT_TRUE(window->IsOpen());
    Press(popup->GetGameObject(), "Close");
    m_Runner->RunFor(Popup::AnimationDuration + 0.1);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(m_SelectedTabs, std::vector<int>{0});
}

// Gems go only at the second tap, after the price and the balance were shown; Cancel spends
// nothing, and a tap that spends no gems (an owned design, one given away) asks nothing.
TEST_F(ShopTest, AGemPurchaseIsAskedOnceWithPriceAndBalance) {
    SignInAndLoad("ada", 300);
    BuildShop();
    InventoryItemUI* wood = Entry<BoardsInventoryUI>("board_design_2");
    ASSERT_TRUE(wood);
    const int price = wood->Settings()->Cost;
    m_Proxy->Clear();
    wood->BuyOrActivate();
    m_Runner->RunFor(Popup::AnimationDuration + 0.1);
    PurchaseConfirmPopup* ask = Asking();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->Asked(), wood);
    EXPECT_EQ(ask->MessageText->text, "Buy " + wood->Settings()->Name + " for " + std::to_string(price) +
                                          " gems?\nYou have 300 gems.");
    EXPECT_TRUE(m_Proxy->Operations().empty()) << "nothing is bought before the answer";
    EXPECT_FALSE(wood->IsLoading());

    Press(ask->GetGameObject(), "Cancel");
    m_Runner->RunFor(Popup::AnimationDuration + 0.1);
    EXPECT_FALSE(Asking());
    Drain();
    EXPECT_TRUE(m_Proxy->Operations().empty());
    EXPECT_EQ(SaveData::State().Currency.Gems, 300);
    EXPECT_EQ(Face(*wood), "price " + std::to_string(price));

    wood->BuyOrActivate();
    m_Runner->RunFor(Popup::AnimationDuration + 0.1);
    ASSERT_EQ(Asking(), ask);
    Press(ask->GetGameObject(), "Buy");
    ask->Buy();  // a second yes buys nothing more
    StepUntil([&] { return !wood->IsLoading(); });
    // The card turns to the colour of the design in use, over a moment.
    auto* card = wood->GetComponent<Engine::Image>();
    EXPECT_NE(card->color, wood->ActiveColor);
    m_Runner->RunFor(InventoryItemUI::ActiveFadeSeconds + 0.1);
    EXPECT_EQ(card->color, wood->ActiveColor);
    Drain();
    EXPECT_EQ(Requests("PurchaseItem"), 1);
    EXPECT_EQ(Balance("GM"), 300 - price);
    EXPECT_EQ(SaveData::State().Currency.Gems, 300 - price);
    EXPECT_EQ(Face(*wood), "Active marked");

    // The default, given away, is taken back without a question.
    InventoryItemUI* classic = Entry<BoardsInventoryUI>("board_design_0");
    ASSERT_TRUE(classic);
    m_Runner->RunFor(Popup::AnimationDuration + 0.1);
    classic->BuyOrActivate();
    EXPECT_FALSE(Asking());
    StepUntil([&] { return !classic->IsLoading(); });
    Drain();
    EXPECT_EQ(Face(*classic), "Active marked");
    EXPECT_EQ(card->color, wood->InactiveColor) << "the card given up is plain again at once";
    EXPECT_EQ(SaveData::State().Currency.Gems, 300 - price);
}

TEST_F(ShopTest, AnOwnedDesignIsActivatedWithoutAPurchase) {
    SignInAs("ada");
    Backend("AddUserVirtualCurrency", {{"VirtualCurrency", "GM"}, {"Amount", 300}});
    Backend("PurchaseItem", {{"ItemId", "dice_design_1"}, {"VirtualCurrency", "GM"}, {"Price", 60}});
    Backend("PurchaseItem", {{"ItemId", "dice_design_2"}, {"VirtualCurrency", "GM"}, {"Price", 150}});
    Backend("UpdateUserData", {{"Data", {{"ActiveDiceId", "dice_design_2"}}}});
    ASSERT_TRUE(Run(PlayFabManager::LoadData()));
    BuildShop();
    Show(ShopTab::Section::Dice);
    InventoryItemUI* ruby = Entry<DicesInventoryUI>("dice_design_1");
    InventoryItemUI* gold = Entry<DicesInventoryUI>("dice_design_2");
    ASSERT_TRUE(ruby && gold);
    EXPECT_EQ(Face(*gold), "Active marked");
    EXPECT_EQ(Face(*ruby), "Activate");
    EXPECT_EQ(Face(*Entry<DicesInventoryUI>("dice_design_3")), "price 220");
    EXPECT_EQ(Managers::DiceManager::GetDiceId(), "dice_design_2");

    const int gems = SaveData::State().Currency.Gems;
    m_Proxy->Clear();
    Tap(*ruby);
    EXPECT_EQ(m_Proxy->Operations(), std::vector<std::string>{"UpdateUserData"});
    EXPECT_EQ(SaveData::State().Currency.Gems, gems);
    EXPECT_EQ(Face(*ruby), "Active marked");
    EXPECT_EQ(Face(*gold), "Activate");
    EXPECT_EQ(Managers::DiceManager::GetDiceId(), "dice_design_1");
    EXPECT_EQ(BackendUserData("ActiveDiceId"), "dice_design_1");
}

// A refused or lost purchase leaves everything as it was, and the entry can be bought later.
TEST_F(ShopTest, ARefusedOrLostPurchaseChangesNothingAndTheEntryStaysBuyable) {
    struct Case {
        const char* name;
        std::function<void(ShopTest&)> breakIt;
    } cases[] = {
        {"backend refusal",
         [](ShopTest& t) {
             t.m_Proxy->Inject("PurchaseItem", {400, R"({"code":400,"status":"BadRequest","error":"InsufficientFunds",)"
                                                     R"("errorCode":1059,"errorMessage":"no"})"});
         }},
        {"connection lost", [](ShopTest&) { Utils::ForceOffline(true); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SignInAndLoad("player " + std::to_string(n++), 300);
        BuildShop();
        InventoryItemUI* frost = Entry<BoardsInventoryUI>("board_design_2");
        ASSERT_TRUE(frost);
        c.breakIt(*this);
        Tap(*frost);
        m_Proxy->StopInjecting();
        Utils::ForceOffline(false);
        EXPECT_EQ(SaveData::State().Currency.Gems, 300);
        EXPECT_EQ(Balance("GM"), 300);
        EXPECT_FALSE(BackendOwns("board_design_2"));
        EXPECT_EQ(Managers::BoardManager::GetBoardId(), "board_design_0");
        EXPECT_EQ(Face(*frost), "price 180");
        EXPECT_TRUE(Shown(frost->Notice)) << "the player is told";
        EXPECT_FALSE(frost->IsLoading());
        // And it can be bought once the backend answers again.
        Tap(*frost);
        EXPECT_EQ(Face(*frost), "Active marked");
        EXPECT_EQ(Balance("GM"), 300 - 180);
        EXPECT_EQ(SaveData::State().Currency.Gems, 300 - 180);
        Engine::GameObject::Destroy(m_Canvas.Get());
        m_Runner->StepFrames(2);
    }
}

// The backend sells the design but its reply never arrives. When the game can look at the
// backend's inventory at once it finds the design there; when it cannot, the player's retry is
// refused as already owned and the look-up follows. Either way the gems go once, on both sides.
TEST_F(ShopTest, APurchaseWhoseReplyIsLostChargesOnceRetriedOrNot) {
    for (const bool lookUpFails : {false, true}) {
        SCOPED_TRACE(lookUpFails ? "retried by the player" : "found at once");
        SignInAndLoad(lookUpFails ? "grace" : "ada", 300);
        BuildShop();
        InventoryItemUI* wood = Entry<BoardsInventoryUI>("board_design_2");
        ASSERT_TRUE(wood);
        const int price = wood->Settings()->Cost;
        m_Proxy->Inject("PurchaseItem", {502, "", true});
        if (lookUpFails) m_Proxy->Inject("GetUserInventory", {502, ""});
        Tap(*wood);
        m_Proxy->StopInjecting();
        EXPECT_TRUE(BackendOwns("board_design_2"));
        if (lookUpFails) {
            EXPECT_EQ(Face(*wood), "price " + std::to_string(price)) << "still offered";
            EXPECT_EQ(SaveData::State().Currency.Gems, 300);
            Tap(*wood);
        }
        EXPECT_EQ(Balance("GM"), 300 - price);
        EXPECT_EQ(SaveData::State().Currency.Gems, 300 - price);
        EXPECT_EQ(Face(*wood), "Active marked");
        EXPECT_EQ(Managers::BoardManager::GetBoardId(), "board_design_2");
        Engine::GameObject::Destroy(m_Canvas.Get());
        m_Runner->StepFrames(2);
    }
}

TEST_F(ShopTest, TheListsAreRebuiltForTheNextPlayerAfterASignOut) {
    SignInAndLoad("ada", 300);
    BuildShop();
    Show(ShopTab::Section::Pieces);
    ASSERT_TRUE(Entry<PiecesInventoryUI>("piece_design_3"));
    Tap(*Entry<PiecesInventoryUI>("piece_design_3"));
    ASSERT_EQ(Face(*Entry<PiecesInventoryUI>("piece_design_3")), "Active marked");

    SignOut();
    m_Runner->StepFrames(2);
    EXPECT_TRUE(PiecesInventoryUI::Pieces().empty());
    EXPECT_TRUE(BoardsInventoryUI::BoardItems().empty());

    SignInAndLoad("grace");
    m_Runner->StepFrames(2);
    // The list on screen rebuilds at the load; the others when they are shown.
    ASSERT_FALSE(PiecesInventoryUI::Pieces().empty());
    EXPECT_TRUE(BoardsInventoryUI::BoardItems().empty());
    Show(ShopTab::Section::Boards);
    EXPECT_FALSE(BoardsInventoryUI::BoardItems().empty());
    Show(ShopTab::Section::Pieces);
    InventoryItemUI* figures = Entry<PiecesInventoryUI>("piece_design_3");
    ASSERT_TRUE(figures);
    EXPECT_EQ(Face(*figures), "price 140") << "grace owns nothing of ada's";
    EXPECT_EQ(Face(*Entry<PiecesInventoryUI>("piece_design_0")), "Active marked");
}

TEST_F(ShopTest, SignedOutTheListsStayEmptyAndSayWhy) {
    BuildShop();
    EXPECT_TRUE(BoardsInventoryUI::BoardItems().empty());
    auto* list = Engine::Runtime::Current().FindObjectOfType<BoardsInventoryUI>();
    ASSERT_TRUE(list && list->EmptyNotice);
    EXPECT_TRUE(list->EmptyNotice->ActiveSelf());
    EXPECT_EQ(list->EmptyNotice->GetComponent<Engine::Text>()->text, BoardsInventoryUI::SignInText);
}

// The dice models turn as the Loading scene's die does: (s dt, s dt, s dt) degrees a frame.
TEST_F(ShopTest, TheDiceModelsTurnEveryFrameWhileShown) {
    SignInAndLoad("ada");
    ShopTab* shop = BuildShop();
    shop->Show(ShopTab::Section::Dice);
    m_Runner->StepFrames(1);
    auto* list = Engine::Runtime::Current().FindObjectOfType<DicesInventoryUI>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->TurnedTransforms().size(), DicesInventoryUI::Dices().size());
    Engine::Transform& t = *list->TurnedTransforms().front();
    const Engine::Quat before = t.LocalRotation();
    m_Runner->Step();
    Engine::GameObject* probe = Engine::GameObject::Create("Probe");
    Engine::Transform& reference = probe->GetTransform();
    reference.SetLocalRotation(before);
    RotateJob{list->RotateSpeed, 1.0f / 60}.Execute(reference);
    const Engine::Quat after = t.LocalRotation(), expected = reference.LocalRotation();
    Engine::GameObject::Destroy(probe);
    EXPECT_NEAR(after.x, expected.x, 1e-4f);
    EXPECT_NEAR(after.y, expected.y, 1e-4f);
    EXPECT_NEAR(after.z, expected.z, 1e-4f);
    EXPECT_NEAR(after.w, expected.w, 1e-4f);
    // Hidden, nothing turns.
    shop->Show(ShopTab::Section::Boards);
    m_Runner->StepFrames(1);
    EXPECT_TRUE(list->TurnedTransforms().empty());
}

// A catalogue design without a gem price stops the list there; one without a local design is
// not listed at all.
class ShopCatalogueTest : public ShopTest {
public:
    std::optional<nlohmann::json> TitleJson() const override {
        std::ifstream in(std::filesystem::path(KESTRUNE_TEST_SOURCE_DIR) / "assets" / "server" / "title.json");
        nlohmann::json title = nlohmann::json::parse(in);
        nlohmann::json catalog = nlohmann::json::array();
        for (auto item : title.at("Catalog")) {
            if (item.at("ItemId") == "board_design_3") item["VirtualCurrencyPrices"] = {{"CN", 500}};
            catalog.push_back(item);
            if (item.at("ItemId") == "board_design_0")
                catalog.push_back({{"ItemId", "board_design_99"}, {"ItemClass", "Board"}, {"VirtualCurrencyPrices", {{"GM", 5}}}});
        }
        title["Catalog"] = catalog;
        return title;
    }
};

TEST_F(ShopCatalogueTest, ADesignWithoutAGemPriceStopsTheListAndOneWithoutADesignIsLeftOut) {
    SignInAndLoad("ada");
    BuildShop();
    std::vector<std::string> ids;
    for (const auto& ref : BoardsInventoryUI::BoardItems())
        if (ref) ids.push_back(ref->Settings()->Id);
    EXPECT_EQ(ids, (std::vector<std::string>{"board_design_0", "board_design_1", "board_design_2"}));
    EXPECT_FALSE(BoardsInventoryUI::IsInitialized()) << "the list is not marked built";
    // A second data load tries again without doubling the entries made before the stop.
    ASSERT_TRUE(Run(PlayFabManager::LoadData()).has_value());
    m_Runner->StepFrames(2);
    size_t live = 0;
    for (const auto& ref : BoardsInventoryUI::BoardItems()) live += static_cast<bool>(ref);
    EXPECT_EQ(live, 3u);
    EXPECT_EQ(Engine::Runtime::Current().FindObjectsOfType<InventoryItemUI>().size(),
              3u + PiecesInventoryUI::Pieces().size() + DicesInventoryUI::Dices().size());
}

}  // namespace
}  // namespace Kestrune::Inventory::Testing
