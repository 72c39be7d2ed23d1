#include "game/inventory/InventoryManager.h"

#include <gtest/gtest.h>

#include <climits>

#include "game/battle/Bomb.h"
#include "game/match/Board.h"
#include "game/match/Dice.h"
#include "game/match/Piece.h"
#include "game/persistence/SaveData.h"
#include "game/persistence/SaveStoreFixture.h"

namespace Kestrune {
namespace {

using DataPersistence::SaveData;
using Inventory::InventoryItem;
using Inventory::InventoryManager;

class InventoryManagerTest : public Test::SaveStoreTest {
protected:
    void SetUp() override {
        SaveStoreTest::SetUp();
        SaveData::LoadLocal();
    }
    std::vector<InventoryItem>& Items() { return SaveData::State().Inventory; }
};

TEST_F(InventoryManagerTest, UpdatesTheFirstBombRecordInPlace) {
    // The bomb record need not come first; a second one (never made by us) stays untouched.
    Items() = {Board::Create(), Bomb::Create(4, 50), Piece::Create(), Bomb::Create(1, 1)};
    InventoryManager::UpdateBombInventory(7, 60);
    ASSERT_EQ(Items().size(), 4u);
    EXPECT_EQ(Items()[1].Count, 7);
    EXPECT_EQ(Items()[1].Cost, 60);
    EXPECT_EQ(Items()[1].Id, "bomb_0");
    EXPECT_EQ(Items()[1].CurrencyKey, "CN");
    EXPECT_EQ(Items()[3], Bomb::Create(1, 1));
    EXPECT_EQ(Items()[0], Board::Create());
}

TEST_F(InventoryManagerTest, AppendsABombRecordWhenThereIsNone) {
    Items() = {Board::Create(), Piece::Create(), Dice::Create()};
    InventoryManager::UpdateBombInventory(7, 60);
    ASSERT_EQ(Items().size(), 4u);
    const InventoryItem& bomb = Items().back();
    EXPECT_EQ(bomb.Id, "bomb_0");
    EXPECT_EQ(bomb.Name, "Bomb");
    EXPECT_EQ(bomb.Count, 7);
    EXPECT_EQ(bomb.Cost, 60);
    EXPECT_EQ(bomb.CurrencyKey, "CN");
    EXPECT_EQ(bomb.Class, "Bomb");

    Items().clear();
    InventoryManager::UpdateBombInventory(0, 50);
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_EQ(Items()[0], Bomb::Create(0, 50));
}

TEST_F(InventoryManagerTest, WritesNothingTheCallerSaves) {
    InventoryManager::UpdateBombInventory(9, 55);
    EXPECT_FALSE(SaveData::HasLocal());
}

TEST_F(InventoryManagerTest, APriceBeyondTheRecordsRangeIsHeldAtItsLargest) {
    InventoryManager::UpdateBombInventory(3, UINT32_MAX);
    EXPECT_EQ(Items().front().Cost, INT_MAX);
}

}  // namespace
}  // namespace Kestrune
