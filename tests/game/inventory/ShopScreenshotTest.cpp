// The shop rendered offscreen to PNG for review, as a player sees it at 540 x 960: each list with
// owned, active and priced entries, and the bomb product while it is purchasing. Written to
// $KESTRUNE_SCREENSHOT_DIR, else <build>/screenshots/shop.
#include "../match/FrameShot.h"
#include "ShopFixture.h"

#include <cstdlib>
#include <set>

#include "game/battle/BombProductUI.h"
#include "game/battle/BombsInventoryUI.h"
#include "game/widgets/Popup.h"

namespace Kestrune::Inventory::Testing {
namespace {

std::filesystem::path ShotDir() {
    std::filesystem::path dir;
    if (const char* env = std::getenv("KESTRUNE_SCREENSHOT_DIR"); env && *env)
        dir = env;
    else if (const char* bin = std::getenv("KESTRUNE_TEST_BIN_DIR"); bin && *bin)
        dir = std::filesystem::path(bin) / "screenshots" / "shop";
    else
        dir = std::filesystem::temp_directory_path() / "kestrune-screenshots" / "shop";
    std::filesystem::create_directories(dir);
    return dir;
}

class ShopShotTest : public ShopTest {
public:
    // Renders the frame and checks it is a picture, not a blank.
    void Shot(const std::string& file) {
        EXPECT_GT(TestSupport::ShootFrame(*m_Runner, ShotDir() / file, 540, 960, 12), 60u) << file;
    }
};

TEST_F(ShopShotTest, EachListWithOwnedActiveAndPricedEntriesAndTheBombWhilePurchasing) {
    SignInAs("ada");
    Backend("AddUserVirtualCurrency", {{"VirtualCurrency", "GM"}, {"Amount", 800}});
    for (const auto& [id, price] : std::vector<std::pair<std::string, int>>{
             {"board_design_1", 100}, {"board_design_2", 180}, {"piece_design_1", 80}, {"piece_design_3", 140},
             {"dice_design_2", 150}, {"dice_design_1", 60}})
        Backend("PurchaseItem", {{"ItemId", id}, {"VirtualCurrency", "GM"}, {"Price", price}});
    Backend("UpdateUserData",
            {{"Data", {{"ActiveBoardId", "board_design_2"}, {"ActivePieceId", "piece_design_3"}, {"ActiveDiceId", "dice_design_2"}}}});
    ASSERT_TRUE(Run(PlayFab::PlayFabManager::LoadData()));
    BuildShop();
    m_Runner->RunFor(0.5);
    Shot("shop_boards.png");
    Show(ShopTab::Section::Pieces);
    m_Runner->RunFor(0.3);
    Shot("shop_pieces.png");
    Show(ShopTab::Section::Dice);
    m_Runner->RunFor(0.5);
    Shot("shop_dice.png");
    EXPECT_EQ(Face(*Entry<DicesInventoryUI>("dice_design_2")), "Active marked");
    EXPECT_EQ(Face(*Entry<DicesInventoryUI>("dice_design_1")), "Activate");
    EXPECT_EQ(Face(*Entry<DicesInventoryUI>("dice_design_3")), "price 220");

    // A design being bought, and the missing-gems popup.
    Show(ShopTab::Section::Boards);
    InventoryItemUI* frost = Entry<BoardsInventoryUI>("board_design_4");
    ASSERT_TRUE(frost);
    frost->BuyOrActivate();
    m_Runner->RunFor(0.6);
    Shot("shop_boards_missing_gems.png");
    Drain();
    if (auto* popup = Engine::Runtime::Current().FindObjectOfType<Popup>(); popup && popup->IsOpen()) popup->Close();
    m_Runner->RunFor(Popup::AnimationDuration + 0.1);

    Show(ShopTab::Section::Bombs);
    auto* section = Engine::Runtime::Current().FindObjectOfType<Bombs::BombsInventoryUI>();
    ASSERT_TRUE(section && section->Product());
    section->Product()->Buy();
    m_Runner->RunFor(0.2);
    Shot("shop_bombs_purchasing.png");
    EXPECT_EQ(section->Product()->PurchaseButtonText->text, Bombs::BombProductUI::PurchasingText);
    m_Runner->RunFor(Bombs::BombProductUI::MaxDelay);
    StepUntil([&] { return !section->Product()->IsPurchasing(); });
    m_Runner->RunFor(0.3);
    Shot("shop_bombs_bought.png");
}

// The question before gems are spent, and the bomb's reason beside its button below 50 coins.
TEST_F(ShopShotTest, TheGemQuestionAndTheBombsReasonAreDrawn) {
    SignInAndLoad("ada", 300);
    BuildShop();
    m_Runner->RunFor(0.5);
    InventoryItemUI* wood = Entry<BoardsInventoryUI>("board_design_2");
    ASSERT_TRUE(wood);
    wood->BuyOrActivate();
    m_Runner->RunFor(Popup::AnimationDuration + 0.1);
    ASSERT_TRUE(Asking());
    Shot("shop_confirm_purchase.png");
    Asking()->Cancel();
    m_Runner->RunFor(Popup::AnimationDuration + 0.1);

    DataPersistence::SaveData::State().Currency.Coins = 20;
    Show(ShopTab::Section::Bombs);
    m_Runner->RunFor(0.3);
    auto* section = Engine::Runtime::Current().FindObjectOfType<Bombs::BombsInventoryUI>();
    ASSERT_TRUE(section && section->Product());
    EXPECT_EQ(section->Product()->Reason(), "Needs 50 coins: you have 20");
    Shot("shop_bombs_reason.png");
}

// As the start screen's first tab: the panel between its top bar and its tab bar, with the
// screen's own wallet, so the shop brings neither wallet nor title and three rows still fit.
TEST_F(ShopShotTest, AsTheStartScreensTabTheFiveBoardsFitBetweenTheBars) {
    SignInAndLoad("ada");
    Engine::GameObject* canvas = Engine::UiBuilder::MakeCanvas("Start Canvas");
    Engine::UiBuilder::MakeFill(canvas, "Background", Engine::UiTheme::Background(), Engine::Color::White());
    m_Canvas = canvas;
    Engine::GameObject* panel = Engine::UiBuilder::MakeNode(canvas, "Shop Content", {0, 10}, {1080, 1480});
    ShopTab::Build(panel, {}, false);
    m_Runner->RunFor(0.5);
    Shot("shop_as_start_tab.png");
    ASSERT_EQ(BoardsInventoryUI::BoardItems().size(), 5u);
    for (const auto& ref : BoardsInventoryUI::BoardItems()) {
        const Engine::Vec3 at = ref->GetTransform().Position();
        EXPECT_GT(at.y - 210, -730 + 10) << ref->Settings()->Id << " reaches into the tab bar";
    }
}

}  // namespace
}  // namespace Kestrune::Inventory::Testing
