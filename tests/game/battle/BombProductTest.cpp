// Buying bombs in the shop, one at a time, with the real save record and, signed in, the real
// local backend on a loopback port.
#include "../inventory/ShopFixture.h"

#include "game/battle/BombProductUI.h"
#include "game/battle/BombsInventory.h"
#include "game/battle/BombsInventoryUI.h"
#include "game/persistence/RecordLimits.h"
#include "game/persistence/SaveData.h"
#include "game/wallet/CoinsManager.h"

namespace Kestrune::Inventory::Testing {
namespace {

using Bombs::BombProductUI;
using Bombs::BombsInventory;
using DataPersistence::SaveData;
using Managers::CoinsManager;

// Sets a balance and a stock, opens the Bombs section and waits out a purchase. The notification
// counter runs on through a whole test, so a test that loops over cases compares it with a value
// taken before the press.
class BombProductTest : public ShopTest {
public:
    void SetUp() override {
        ShopTest::SetUp();
        m_PurchaseSubscription = Shop::GlobalEventsManager::OnBombPurchase().Subscribe([this] { ++m_Purchases; });
    }
    void TearDown() override {
        // The handler captures this fixture, so it is dropped before the base class tears down.
        m_PurchaseSubscription.Unsubscribe();
        ShopTest::TearDown();
    }
    // Writes the coins straight into the save state, without CoinsManager. The stock is reached by
    // adding a difference: from 4 to 99 adds 95, and from 5 back to 4 adds -1. Call it before
    // OpenBombs, so the product is built with these amounts.
    void SetLocal(int coins, int bombs) {
        SaveData::State().Currency.Coins = coins;
        BombsInventory stock(Enums::PlayerId::One);
        stock.Add(bombs - stock.Get());
        SaveData::SaveLocal();
    }
    // Returns null when no Bombs section is found, so callers assert the result before using it.
    BombProductUI* OpenBombs() {
        BuildShop();
        Show(ShopTab::Section::Bombs);
        auto* section = Engine::Runtime::Current().FindObjectOfType<Bombs::BombsInventoryUI>();
        return section ? section->Product() : nullptr;
    }
    static bool Enabled(BombProductUI& p) { return p.GetComponent<Engine::Button>()->interactable; }
    static std::string Price(BombProductUI& p) { return p.PurchaseButtonText->text; }
    static std::string Count(BombProductUI& p) { return p.BombsCountText->text; }
    void WaitForPurchase(BombProductUI& p) {
        // The product may be destroyed while the wait runs. The Ref then tests false and ends the
        // wait, where a plain pointer would dangle.
        Engine::Ref<BombProductUI> ref(&p);
        // Runs past the longest pause first, then polls, since a purchase can still be in progress
        // after the pause while a reply is awaited.
        m_Runner->RunFor(BombProductUI::MaxDelay + 0.05);
        StepUntil([&] { return !ref || !ref->IsPurchasing(); });
        Drain();
    }

    int m_Purchases = 0;
    Engine::Subscription m_PurchaseSubscription;
};

// Signed out, the coins go locally; the press is logged first, whatever the balance.
TEST_F(BombProductTest, SignedOutOneBombPerPressWhileTheCoinsLast) {
    struct Case {
        int coins;
        int coinsAfter, bombsAfter;
        bool enabledAfter;
    } cases[] = {
        {60, 10, 5, false},   // 10 left: below the price, the button goes off
        {120, 70, 5, true},
        {40, 40, 4, false},   // too few: nothing happens
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // The log is emptied for each case, because the check below expects exactly one
        // purchase_bomb event.
        std::filesystem::remove(Platform::AnalyticsSink::FilePath());
        SetLocal(c.coins, 4);
        BombProductUI* product = OpenBombs();
        ASSERT_TRUE(product);
        EXPECT_EQ(Count(*product), "4");
        EXPECT_EQ(Price(*product), "50");
        EXPECT_EQ(Enabled(*product), c.coins >= 50);
        const int purchases = m_Purchases;
        // Buy is called directly, not through the button, so the 40-coin case still runs the
        // purchase code although its button is off.
        product->Buy();
        // Checked before any frame is stepped: the label and the button change within Buy itself,
        // while the coins are still untouched.
        if (c.coins >= 50) {
            EXPECT_EQ(Price(*product), BombProductUI::PurchasingText);
            EXPECT_FALSE(Enabled(*product));
            EXPECT_EQ(CoinsManager::Get(), c.coins) << "nothing is taken before the pause ends";
        }
        WaitForPurchase(*product);
        // The event carries the balance at the press, not after it: the 60-coin case logs coins=60
        // although 10 remain. The 40-coin case is logged too, though it buys nothing.
        EXPECT_EQ(EventsNamed("purchase_bomb"), std::vector<std::string>{"coins=" + std::to_string(c.coins) + " cost=50"});
        EXPECT_EQ(CoinsManager::Get(), c.coinsAfter);
        EXPECT_EQ(BombsInventory(Enums::PlayerId::One).Get(), c.bombsAfter);
        EXPECT_EQ(Count(*product), std::to_string(c.bombsAfter));
        EXPECT_EQ(Price(*product), "50");
        EXPECT_EQ(Enabled(*product), c.enabledAfter);
        // One notification for each bomb bought: 5 - 4 = 1 with 60 or 120 coins, and 4 - 4 = 0
        // with 40.
        EXPECT_EQ(m_Purchases - purchases, c.bombsAfter - 4) << "every bombs button hears of a purchase";
        EXPECT_TRUE(m_Proxy->Operations().empty());
        // The old shop must be gone before the next case, or the search in OpenBombs could find
        // its section instead of the new one.
        Engine::GameObject::Destroy(m_Canvas.Get());
        m_Runner->StepFrames(2);
    }
}

// An unavailable button says why beside it, in place of the product's line, and the line comes
// back as soon as the reason goes.
TEST_F(BombProductTest, AnOffButtonSaysWhy) {
    const int full = DataPersistence::RecordLimits::MaxStoredBombs;
    struct Case {
        int coins, bombs;
        std::string reason;
    } cases[] = {
        {20, 4, "Needs 50 coins: you have 20"},
        {0, 0, "Needs 50 coins: you have 0"},
        {500, full, "Your stock is full"},
        {50, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        SetLocal(c.coins, c.bombs);
        BombProductUI* product = OpenBombs();
        ASSERT_TRUE(product);
        EXPECT_EQ(product->ReasonText->text, c.reason);
        EXPECT_EQ(Shown(&product->ReasonText->GetGameObject()), !c.reason.empty());
        EXPECT_EQ(Shown(product->About), c.reason.empty());
        EXPECT_EQ(Enabled(*product), c.reason.empty());
        // Tops the balance up to exactly the price, 20 + 30 or 0 + 50, and expects the open
        // product to update within one frame without being rebuilt. The full-stock case has 500
        // coins and skips this.
        if (c.coins < 50) {
            CoinsManager::Add(50 - c.coins, false);
            m_Runner->StepFrames(1);
            EXPECT_EQ(product->ReasonText->text, "");
            EXPECT_TRUE(Shown(product->About));
            EXPECT_TRUE(Enabled(*product));
        }
        Engine::GameObject::Destroy(m_Canvas.Get());
        m_Runner->StepFrames(2);
    }
}

// The second Buy arrives before any frame has run, while the first is still pending. One sale goes
// through, 500 - 50 = 450 coins and 4 + 1 = 5 bombs, yet both presses reach the log.
TEST_F(BombProductTest, ASecondPressDuringThePauseBuysNothingMore) {
    SetLocal(500, 4);
    BombProductUI* product = OpenBombs();
    ASSERT_TRUE(product);
    product->Buy();
    product->Buy();
    WaitForPurchase(*product);
    EXPECT_EQ(CoinsManager::Get(), 450);
    EXPECT_EQ(BombsInventory(Enums::PlayerId::One).Get(), 5);
    EXPECT_EQ(EventsNamed("purchase_bomb").size(), 2u) << "every press is logged";
}

// The balance would cover ten bombs, so only the full stock can be the reason for refusing. Buy is
// called despite the disabled button, which shows that the purchase code itself refuses.
TEST_F(BombProductTest, AFullStockRefusesToTakeCoinsForNothing) {
    SetLocal(500, 99);
    BombProductUI* product = OpenBombs();
    ASSERT_TRUE(product);
    EXPECT_FALSE(Enabled(*product));
    product->Buy();
    WaitForPurchase(*product);
    EXPECT_EQ(CoinsManager::Get(), 500);
    EXPECT_EQ(BombsInventory(Enums::PlayerId::One).Get(), 99);
    EXPECT_EQ(m_Purchases, 0);
}

// Signed in, the backend sells the bomb and takes the coins itself: no second debit, and its
// consumable's uses grow with the local stock.
TEST_F(BombProductTest, SignedInTheBackendSellsTheBombAndEveryStockSeesIt) {
    SignInAndLoad("ada");
    const int coins = CoinsManager::Get();
    // Enough for two bombs at 50. After the first sale the product must still be affordable, so
    // that the second press reaches the backend and the button can come back on after the refusal.
    ASSERT_GE(coins, 100);
    BombsInventory seatStock(Enums::PlayerId::One);  // a match's stock, made before the purchase
    const int bombs = seatStock.Get();
    BombProductUI* product = OpenBombs();
    ASSERT_TRUE(product);
    // Forgets the requests made by signing in and opening the shop, so the counts below cover this
    // purchase alone.
    m_Proxy->Clear();
    product->Buy();
    WaitForPurchase(*product);
    EXPECT_EQ(Requests("PurchaseItem"), 1);
    EXPECT_EQ(Requests("SubtractUserVirtualCurrency"), 0);
    EXPECT_EQ(Balance("CN"), coins - 50);
    EXPECT_EQ(CoinsManager::Get(), coins - 50);
    EXPECT_EQ(seatStock.Get(), bombs + 1) << "every stock object shares the one stored count";
    // Stays -1 if the backend holds no Bomb item, which can never equal bombs + 1, so a missing
    // item fails the check.
    int uses = -1;
    for (const auto& item : BackendItems())
        if (item.at("ItemClass") == "Bomb") uses = item.at("RemainingUses");
    EXPECT_EQ(uses, bombs + 1);

    // Refused: nothing is taken, the product offers itself again.
    m_Proxy->Inject("PurchaseItem", {400, R"({"code":400,"status":"BadRequest","error":"InsufficientFunds",)"
                                          R"("errorCode":1059,"errorMessage":"no"})"});
    product->Buy();
    WaitForPurchase(*product);
    m_Proxy->StopInjecting();
    // Still the amounts left by the first sale: starting from 100 coins, the balance stays at 50
    // and does not fall to 0.
    EXPECT_EQ(CoinsManager::Get(), coins - 50);
    EXPECT_EQ(seatStock.Get(), bombs + 1);
    EXPECT_EQ(Price(*product), "50");
    EXPECT_TRUE(Enabled(*product));
}

}  // namespace
}  // namespace Kestrune::Inventory::Testing
