// Wallet, purchases, consumption, statistics and user data.
#include <map>
#include <string>

#include "BackendFixture.h"

namespace Kestrune::Server::Tests {
namespace {

using nlohmann::json;

// Adds an inventory filter to the fixture, so the tests can look at one class of item, such as
// bombs or boards.
class ClientApiEconomy : public BackendFixture {
protected:
    // Asks the server again on each call, so a list taken earlier does not follow later purchases.
    std::vector<json> ItemsOfClass(const std::string& ticket, const std::string& itemClass) {
        std::vector<json> found;
        json inventory = Inventory(ticket);
        // After a failed call the inventory is null. Indexing it then gives another null, the loop
        // has nothing to visit and the result is empty.
        for (const json& item : inventory["Inventory"]) {
            if (item["ItemClass"] == itemClass) found.push_back(item);
        }
        return found;
    }
};

TEST_P(ClientApiEconomy, CurrencyChangesReportTheNewBalance) {
    Session player = NewGuest();
    ApiReply add = Call("AddUserVirtualCurrency", {{"VirtualCurrency", "GM"}, {"Amount", 25}}, player.Ticket);
    ASSERT_TRUE(add.Ok());
    // Compares the whole reply, so an extra or missing field fails too. The wallet starts at 0 GM,
    // hence 25 for both change and balance.
    EXPECT_EQ(add.Data(), json({{"PlayFabId", player.PlayFabId}, {"VirtualCurrency", "GM"}, {"BalanceChange", 25}, {"Balance", 25}}));
    // Spends exactly the starting 500 CN: a balance of 0 is allowed, and a positive Amount comes
    // back as a negative change.
    ApiReply subtract = Call("SubtractUserVirtualCurrency", {{"VirtualCurrency", "CN"}, {"Amount", 500}}, player.Ticket);
    ASSERT_TRUE(subtract.Ok());
    EXPECT_EQ(subtract.Data()["BalanceChange"], -500);
    EXPECT_EQ(subtract.Data()["Balance"], 0);
    EXPECT_EQ(Inventory(player.Ticket)["VirtualCurrency"], json({{"CN", 0}, {"GM", 25}}));
}

TEST_P(ClientApiEconomy, BuyingBombsAddsUsesToTheOneOwnedInstance) {
    Session player = NewGuest();
    // at(0) throws when there is no bomb, so the test fails here and not in a later comparison.
    std::string instance = ItemsOfClass(player.Ticket, "Bomb").at(0)["ItemInstanceId"];
    for (int bought = 1; bought <= 3; ++bought) {
        ApiReply reply = Call("PurchaseItem", {{"ItemId", "bomb_0"}, {"VirtualCurrency", "CN"}, {"Price", 50}}, player.Ticket);
        ASSERT_TRUE(reply.Ok()) << reply.Body.dump();
        ASSERT_EQ(reply.Data()["Items"].size(), 1u);
        const json& granted = reply.Data()["Items"][0];
        EXPECT_EQ(granted["ItemInstanceId"], instance);
        // The starting 4 uses become 5, 6 and 7, while the wallet falls from 500 to 350 coins.
        EXPECT_EQ(granted["RemainingUses"], 4 + bought);
        EXPECT_EQ(granted["UsesIncrementedBy"], 1);
        EXPECT_EQ(granted["UnitPrice"], 50);
    }
    EXPECT_EQ(Balance(player.Ticket, "CN"), 500 - 3 * 50);
    EXPECT_EQ(ItemsOfClass(player.Ticket, "Bomb").size(), 1u);
}

// The stock stays one instance: used up it is still listed at 0, and a later buy tops it up, so
// the id the game loaded keeps naming the stock.
TEST_P(ClientApiEconomy, ConsumingTheLastUseKeepsTheInstanceForTheNextBuy) {
    Session player = NewGuest();
    std::string instance = ItemsOfClass(player.Ticket, "Bomb").at(0)["ItemInstanceId"];
    // Taking 3 of the starting 4 uses leaves 1 for the next call.
    ApiReply first = Call("ConsumeItem", {{"ItemInstanceId", instance}, {"ConsumeCount", 3}}, player.Ticket);
    ASSERT_TRUE(first.Ok());
    EXPECT_EQ(first.Data(), json({{"ItemInstanceId", instance}, {"RemainingUses", 1}}));
    ApiReply last = Call("ConsumeItem", {{"ItemInstanceId", instance}, {"ConsumeCount", 1}}, player.Ticket);
    ASSERT_TRUE(last.Ok());
    EXPECT_EQ(last.Data()["RemainingUses"], 0);
    auto bombs = ItemsOfClass(player.Ticket, "Bomb");
    ASSERT_EQ(bombs.size(), 1u);
    EXPECT_EQ(bombs[0]["ItemInstanceId"], instance);
    EXPECT_EQ(bombs[0]["RemainingUses"], 0);
    // The instance is still found at 0 uses, so the error concerns the uses and not an unknown
    // item.
    EXPECT_EQ(Call("ConsumeItem", {{"ItemInstanceId", instance}, {"ConsumeCount", 1}}, player.Ticket).Error(),
              "NoRemainingUses");

    ApiReply bought = Call("PurchaseItem", {{"ItemId", "bomb_0"}, {"VirtualCurrency", "CN"}, {"Price", 50}}, player.Ticket);
    ASSERT_TRUE(bought.Ok());
    EXPECT_EQ(bought.Data()["Items"][0]["ItemInstanceId"], instance);
    // 0 + 1 = 1: the purchase adds a single use and does not grant the starting 4 again.
    EXPECT_EQ(bought.Data()["Items"][0]["RemainingUses"], 1);
    EXPECT_TRUE(Call("ConsumeItem", {{"ItemInstanceId", instance}, {"ConsumeCount", 1}}, player.Ticket).Ok());
}

TEST_P(ClientApiEconomy, DesignsAreBoughtOnceAtTheirGemPrice) {
    Session player = NewGuest();
    // 150 gems less the price of 100 leave the 50 checked below.
    ASSERT_TRUE(Call("AddUserVirtualCurrency", {{"VirtualCurrency", "GM"}, {"Amount", 150}}, player.Ticket).Ok());
    json buy = {{"ItemId", "board_design_1"}, {"VirtualCurrency", "GM"}, {"Price", 100}};
    ApiReply bought = Call("PurchaseItem", buy, player.Ticket);
    ASSERT_TRUE(bought.Ok()) << bought.Body.dump();
    const json& board = bought.Data()["Items"][0];
    EXPECT_EQ(board["ItemId"], "board_design_1");
    EXPECT_EQ(board["ItemClass"], "Board");
    // A design is not used up, so unlike a bomb it carries no count of uses.
    EXPECT_FALSE(board.contains("RemainingUses"));
    EXPECT_EQ(Balance(player.Ticket, "GM"), 50);

    // Brings the wallet back to 100, enough for a second board, so the refusal must come from
    // ownership and not from lack of gems.
    ASSERT_TRUE(Call("AddUserVirtualCurrency", {{"VirtualCurrency", "GM"}, {"Amount", 50}}, player.Ticket).Ok());
    EXPECT_EQ(Call("PurchaseItem", buy, player.Ticket).Error(), "ItemAlreadyOwned");
    // The refused purchase took nothing.
    EXPECT_EQ(Balance(player.Ticket, "GM"), 100);
    EXPECT_EQ(ItemsOfClass(player.Ticket, "Board").size(), 1u);

    // A free default design can be taken with a price of 0.
    ApiReply free = Call("PurchaseItem", {{"ItemId", "board_design_0"}, {"VirtualCurrency", "GM"}, {"Price", 0}}, player.Ticket);
    ASSERT_TRUE(free.Ok()) << free.Body.dump();
    EXPECT_EQ(ItemsOfClass(player.Ticket, "Board").size(), 2u);
    EXPECT_EQ(Balance(player.Ticket, "GM"), 100);
}

TEST_P(ClientApiEconomy, StatisticsKeepTheLastValueSent) {
    Session player = NewGuest();
    json stats = json::array();
    for (const char* name : {"TotalEarnings", "TotalGames", "GameWins", "Player2Wins", "Player3Wins", "Player4Wins",
                             "PawnCaptures", "WinStreak", "XP"}) {
        stats.push_back({{"StatisticName", name}, {"Value", 1}});
    }
    ASSERT_TRUE(Call("UpdatePlayerStatistics", {{"Statistics", stats}}, player.Ticket).Ok());
    // Names WinStreak twice in one request. The values replace each other in order, 1, then 2,
    // then 3; adding them up would give 6.
    json update = {{"Statistics",
                    {{{"StatisticName", "WinStreak"}, {"Value", 2}}, {{"StatisticName", "WinStreak"}, {"Value", 3}}}}};
    ApiReply reply = Call("UpdatePlayerStatistics", update, player.Ticket);
    ASSERT_TRUE(reply.Ok());
    EXPECT_EQ(reply.Data(), json::object());

    std::map<std::string, int> values;
    json loaded = LoadInitialData(player.Ticket);
    for (const json& s : loaded["Statistics"]) values[s["StatisticName"]] = s["Value"];
    // Nine names were sent at first and the update reused one of them, so no tenth entry may
    // appear.
    EXPECT_EQ(values.size(), 9u);
    EXPECT_EQ(values["WinStreak"], 3);
    // XP was not part of the second request and keeps its value, so an update leaves the
    // statistics it does not name alone.
    EXPECT_EQ(values["XP"], 1);
}

TEST_P(ClientApiEconomy, UserDataRecordsCarryValueTimeAndPermission) {
    Session player = NewGuest();
    // Sends no Permission, and the record is then expected to be Private.
    ApiReply first = Call("UpdateUserData", {{"Data", {{"ActiveBoardId", "board_design_1"}}}}, player.Ticket);
    ASSERT_TRUE(first.Ok());
    // Moves the server's clock by five seconds, so the two records get different times without the
    // test having to wait.
    AdvanceClock(5000);
    ApiReply second = Call("UpdateUserData", {{"Data", {{"ActiveDiceId", "dice_design_1"}}}, {"Permission", "Public"}},
                           player.Ticket);
    ASSERT_TRUE(second.Ok());
    EXPECT_GT(second.Data()["DataVersion"].get<int>(), first.Data()["DataVersion"].get<int>());

    json data = LoadInitialData(player.Ticket)["Data"];
    EXPECT_EQ(data["ActiveBoardId"]["Value"], "board_design_1");
    EXPECT_EQ(data["ActiveBoardId"]["Permission"], "Private");
    EXPECT_EQ(data["ActiveDiceId"]["Permission"], "Public");
    // Timestamps of one fixed-width layout sort as text in order of time, so comparing the strings
    // is enough.
    EXPECT_LT(data["ActiveBoardId"]["LastUpdated"].get<std::string>(), data["ActiveDiceId"]["LastUpdated"].get<std::string>());
    EXPECT_EQ(data["ActiveBoardId"]["LastUpdated"].get<std::string>().back(), 'Z');

    // Removes a key in two ways within one request: the null value drops ActiveBoardId, and
    // KeysToRemove drops ActiveDiceId.
    ASSERT_TRUE(Call("UpdateUserData", {{"Data", {{"ActiveBoardId", nullptr}}}, {"KeysToRemove", {"ActiveDiceId"}}},
                     player.Ticket).Ok());
    EXPECT_EQ(LoadInitialData(player.Ticket)["Data"], json::object());
}

// Runs the economy tests on each store too, so both have to give the same balances, uses and
// errors.
INSTANTIATE_TEST_SUITE_P(Store, ClientApiEconomy, BothStores(), StoreParamName);

}  // namespace
}  // namespace Kestrune::Server::Tests
