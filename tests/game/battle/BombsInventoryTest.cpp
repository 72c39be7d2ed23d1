#include <gtest/gtest.h>

#include "../match/BackendBoard.h"
#include "BattleFixture.h"
#include "game/backend/BackendClientFixture.h"
#include "game/battle/BombsInventory.h"
#include "game/battle/TempBombsInventory.h"
#include "server/TitleData.h"

namespace Kestrune {
namespace {

using DataPersistence::SaveData;
using Enums::PlayerId;
using Inventory::Bombs::BombsInventory;
using Inventory::Bombs::TempBombsInventory;
using StockTest = TestSupport::BattleFixture;

struct Op {
    bool add;
    int amount;
};

// The per-match stock: four to start, clamped to 0..4, and every call announces the count.
TEST_F(StockTest, PassAndPlayStock) {
    struct Case {
        std::vector<Op> ops;
        int after;
        std::vector<int> announced;
    };
    const Case cases[] = {
        {{}, 4, {}},
        {{{false, 1}}, 3, {3}},
        {{{false, 10}}, 0, {0}},
        {{{false, 4}, {false, 1}}, 0, {0, 0}},  // unchanged, announced all the same
        {{{true, 3}}, 4, {4}},
        {{{false, 2}, {true, 1}, {false, -5}}, 4, {2, 3, 4}},  // a negative use adds, up to Max
    };
    for (const Case& c : cases) {
        TempBombsInventory stock;
        EXPECT_EQ(stock.Min(), 0);
        EXPECT_EQ(stock.Max(), 4);
        std::vector<int> heard;
        auto sub = stock.OnCountChanged().Subscribe([&](int n) { heard.push_back(n); });
        for (const Op& op : c.ops) op.add ? stock.Add(op.amount) : stock.Use(op.amount);
        EXPECT_EQ(stock.Get(), c.after);
        EXPECT_EQ(heard, c.announced);
    }
}

int StoredCount() {
    for (const auto& item : SaveData::State().Inventory)
        if (item.Class == Constants::ItemClassBomb) return item.Count;
    return -1;  // no bomb item
}

void SetStored(int count) {
    auto& inv = SaveData::State().Inventory;
    std::erase_if(inv, [](const Inventory::InventoryItem& i) { return i.Class == Constants::ItemClassBomb; });
    if (count >= 0) inv.push_back(Bomb::Create(count));
}

// The stored stock: the bomb item of the save record, clamped to 0..99, written at once and
// announced only when it changed; an unlimited one reads 99 and never changes.
TEST_F(StockTest, StoredStock) {
    struct Case {
        const char* name;
        bool unlimited;
        int stored;  // -1: no bomb item
        Op op;
        int get;
        int storedAfter;
        std::vector<int> announced;
    };
    const Case cases[] = {
        {"a use spends one", false, 4, {false, 1}, 3, 3, {3}},
        {"a large use leaves none", false, 4, {false, 9}, 0, 0, {0}},
        {"an empty stock stays empty, unannounced", false, 0, {false, 1}, 0, 0, {}},
        {"a purchase beyond 99 keeps 99", false, 98, {true, 5}, 99, 99, {99}},
        {"a first purchase makes the item", false, -1, {true, 2}, 2, 2, {2}},
        {"no item, nothing to use", false, -1, {false, 1}, 0, -1, {}},
        {"unlimited: a use changes nothing", true, 4, {false, 1}, 99, 4, {}},
        {"unlimited: an add changes nothing", true, 4, {true, 3}, 99, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetStored(c.stored);
        SaveData::SaveLocal();
        BombsInventory stock(PlayerId::One, c.unlimited);
        std::vector<int> heard;
        auto sub = stock.OnCountChanged().Subscribe([&](int n) { heard.push_back(n); });
        c.op.add ? stock.Add(c.op.amount) : stock.Use(c.op.amount);
        EXPECT_EQ(stock.Get(), c.get);
        EXPECT_EQ(heard, c.announced);
        // As a new process would read it back.
        SaveData::LoadLocal();
        EXPECT_EQ(StoredCount(), c.storedAfter);
        if (c.stored < 0 && c.storedAfter >= 0) {
            const auto& items = SaveData::State().Inventory;
            auto it = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.Class == "Bomb"; });
            EXPECT_EQ(*it, Bomb::Create(c.storedAfter, 50));
        }
    }
}

// Every limited stock object reads the one stored item; each tells only its own listeners.
TEST_F(StockTest, StoredStockObjectsShareTheCountNotTheirListeners) {
    SetStored(4);
    BombsInventory seat(PlayerId::One), shop(PlayerId::Two);
    int seatHeard = 0, shopHeard = 0;
    auto a = seat.OnCountChanged().Subscribe([&](int) { ++seatHeard; });
    auto b = shop.OnCountChanged().Subscribe([&](int) { ++shopHeard; });
    seat.Use(1);
    EXPECT_EQ(shop.Get(), 3);
    shop.Add(2);
    EXPECT_EQ(seat.Get(), 5);
    EXPECT_EQ(seatHeard, 1);
    EXPECT_EQ(shopHeard, 1);
}

// The real backend behind a recording tap: what the stock sends when bombs are spent.
class StockBackendTest : public TestSupport::BackendBoard<TestSupport::BattleBoard> {
public:
    int BackendBombUses() {
        const nlohmann::json inventory = Backend("GetUserInventory");
        for (const auto& item : inventory.at("data").at("Inventory"))
            if (item.at("ItemClass") == "Bomb") return item.value("RemainingUses", -1);
        return -1;
    }
    std::vector<nlohmann::json> Consumes() {
        std::vector<nlohmann::json> out;
        for (const auto& r : m_Proxy->Requests())
            if (r.Operation == "ConsumeItem") out.push_back(r.Body);
        return out;
    }
    void StartMatch(Enums::GameMode mode) {
        GameManager::SetGameType(Enums::GameType::WithBot);
        GameManager::SetPlayerCount(Enums::PlayersCount::Two);
        GameManager::SetPlayerColor(Enums::PlayerColor::Blue);
        GameManager::SetGameMode(mode);
        GameScene::Register(m_Runner->GetEngine());
        m_Runner->LoadScene(GameScene::Name);
        m_Runner->Step();
    }
};

// Against bots in Battle, each press lowers the stored count by one and consumes one use of the
// backend's bomb item; the bots' unlimited stocks send nothing.
TEST_F(StockBackendTest, EachPressAgainstBotsSpendsOneStoredBombAndOneBackendUse) {
    SignInAs("bomber");
    ASSERT_TRUE(Run(PlayFab::PlayFabManager::LoadData()));
    ASSERT_EQ(StoredCount(), 4);
    const std::string instance = BombInstanceId();
    m_Proxy->Clear();

    StartMatch(Enums::GameMode::Battle);
    Roll(PlayerId::One, 6);  // the first roll against bots is a six anyway
    ASSERT_TRUE(ButtonOf(PlayerId::One)->IsSelectable());
    Press(PlayerId::One);
    EXPECT_EQ(StoredCount(), 3);
    EXPECT_EQ(ButtonOf(PlayerId::One)->CountText->text, "3");
    Tap(PieceOf(PlayerId::One, 0));
    Settle();
    Roll(PlayerId::One, 6);  // the bonus roll: the yard pieces still hold theirs
    ASSERT_TRUE(ButtonOf(PlayerId::One)->IsSelectable());
    Press(PlayerId::One);
    EXPECT_EQ(StoredCount(), 2);
    Tap(PieceOf(PlayerId::One, 1));
    Settle();
    // The bots play on for a while, arming as they like.
    m_Runner->RunFor(20);
    Drain();

    const auto consumes = Consumes();
    ASSERT_EQ(consumes.size(), 2u);
    for (const auto& body : consumes) {
        EXPECT_EQ(body.at("ItemInstanceId"), instance);
        EXPECT_EQ(body.at("ConsumeCount"), 1);
    }
    EXPECT_EQ(BackendBombUses(), 2);
    EXPECT_EQ(m_SyncFailed, 0);
    SaveData::LoadLocal();  // what is on disk
    EXPECT_EQ(StoredCount(), 2);
}

// A title that starts accounts without a bomb (a used-up stock stays listed at 0 uses).
class NoBombTitleStockTest : public StockBackendTest {
public:
    std::optional<nlohmann::json> TitleJson() const override {
        auto title = nlohmann::json::parse(std::ifstream(Server::TitleData::DefaultFile()));
        title.erase("StartingInventory");
        return title;
    }
};

// Signed out, a spend stays local; with no bomb on the backend nothing is asked either.
TEST_F(NoBombTitleStockTest, NoConsumeWithoutASignInOrABackendBomb) {
    struct Case {
        const char* name;
        bool signIn;
    };
    const Case cases[] = {{"signed out", false}, {"no bomb on the backend", true}};
    int account = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.signIn) {
            SignInAs("spender-" + std::to_string(++account));
            ASSERT_TRUE(BombInstanceId().empty());
            ASSERT_TRUE(Run(PlayFab::PlayFabManager::LoadData()));
        }
        SetStored(4);
        m_Proxy->Clear();
        BombsInventory(PlayerId::One).Use(1);
        Drain();
        EXPECT_EQ(StoredCount(), 3);
        EXPECT_TRUE(Consumes().empty());
    }
}

}  // namespace
}  // namespace Kestrune
