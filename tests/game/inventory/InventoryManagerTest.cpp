/*
 * Checks how a bomb purchase is written into the player's inventory and what the shop plays when
 * something is bought. The record tests fill the inventory in the shared save state, call the
 * static update and read the same list back, with the state loaded anew before each test. The
 * purchase test needs no save state: it runs a manager object in a headless engine and watches its
 * position, sound and children.
 */
#include "game/scenes/shop/InventoryManager.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/audio/AudioService.h"
#include "engine/audio/SynthClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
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
    // The base prepares the save store first, because LoadLocal reads from it.
    void SetUp() override {
        SaveStoreTest::SetUp();
        SaveData::LoadLocal();
    }
    // A reference to the live list, so assigning to it changes what InventoryManager works on.
    std::vector<InventoryItem>& Items() { return SaveData::State().Inventory; }
};

TEST_F(InventoryManagerTest, UpdatesTheFirstBombRecordInPlace) {
    // The bomb record need not come first; a second one (never made by us) stays untouched.
    Items() = {Board::Create(), Bomb::Create(4, 50), Piece::Create(), Bomb::Create(1, 1)};
    InventoryManager::UpdateBombInventory(7, 60);
    ASSERT_EQ(Items().size(), 4u);
    // The bomb stays at index 1 and the list keeps its length, so the record was changed and not
    // removed and added again.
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
    // A count of zero still creates a record, even in an empty inventory.
    InventoryManager::UpdateBombInventory(0, 50);
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_EQ(Items()[0], Bomb::Create(0, 50));
}

TEST_F(InventoryManagerTest, WritesNothingTheCallerSaves) {
    InventoryManager::UpdateBombInventory(9, 55);
    // The update touches memory only; storing it is left to the caller.
    EXPECT_FALSE(SaveData::HasLocal());
}

TEST_F(InventoryManagerTest, APriceBeyondTheRecordsRangeIsHeldAtItsLargest) {
    InventoryManager::UpdateBombInventory(3, UINT32_MAX);
    // Cost is a signed int: 4294967295 has to stop at 2147483647, as a plain conversion would
    // typically give -1.
    EXPECT_EQ(Items().front().Cost, INT_MAX);
}

TEST(InventoryManagerPurchase, EffectAndSoundPlayWhereTheEntryWasBought) {
    Engine::HeadlessRunner runner(3);
    // Keeps the test independent of a real audio device.
    Engine::AudioService::Get().UseSilentBackend();
    auto* object = Engine::GameObject::Create("Inventory Manager");
    auto* audio = object->AddComponent<Engine::AudioSource>();
    // With this off, IsPlaying can turn true only through the purchase.
    audio->playOnAwake = false;
    audio->clip = Engine::SynthClips::Click();
    auto* manager = object->AddComponent<InventoryManager>();
    manager->EffectAudio = audio;
    int effects = 0;
    manager->PurchaseEffect = [&effects](Engine::GameObject* parent) {
        ++effects;
        return Engine::GameObject::Create("Purchase Effect", parent);
    };
    runner.Step();
    ASSERT_EQ(InventoryManager::Instance(), manager);

    for (Engine::Vec3 at : {Engine::Vec3{120, -340, 0}, Engine::Vec3{-60, 80, 0}}) {
        manager->OnItemPurchased(at);
        // The position is set, not added: after the second purchase it is -60, 80, not 60, -260.
        EXPECT_EQ(object->GetTransform().Position(), at);
        EXPECT_TRUE(audio->IsPlaying());
    }
    // Each purchase leaves its own copy under the manager; the effect removes itself later.
    EXPECT_EQ(effects, 2);
    EXPECT_EQ(object->GetTransform().ChildCount(), 2u);

    // Without an effect or a sound a purchase still moves the manager and nothing fails.
    manager->PurchaseEffect = nullptr;
    // Both are optional, so each must be checked for null before use.
    manager->EffectAudio = nullptr;
    manager->OnItemPurchased({1, 2, 0});
    EXPECT_EQ(object->GetTransform().Position(), (Engine::Vec3{1, 2, 0}));
}

}  // namespace
}  // namespace Kestrune
