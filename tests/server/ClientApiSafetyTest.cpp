// Refusals of the Client API: who may act, and bad requests that must change nothing.
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BackendFixture.h"

namespace Kestrune::Server::Tests {
namespace {

using nlohmann::json;

class ClientApiSafety : public BackendFixture {
protected:
    // Everything of the player that a refused request must leave as it was.
    json Snapshot(const std::string& ticket) {
        json data = LoadInitialData(ticket);
        data.erase("Catalog");
        return data;
    }

    std::string BombInstance(const std::string& ticket) {
        json inventory = Inventory(ticket);
        for (const json& item : inventory["Inventory"]) {
            if (item["ItemClass"] == "Bomb") return item["ItemInstanceId"];
        }
        return {};
    }
};

// One request per kind of operation that needs a ticket, with a body that would succeed.
std::vector<std::pair<std::string, json>> TicketedRequests() {
    return {
        {"GetUserInventory", json::object()},
        {"AddUserVirtualCurrency", {{"VirtualCurrency", "CN"}, {"Amount", 10}}},
        {"SubtractUserVirtualCurrency", {{"VirtualCurrency", "CN"}, {"Amount", 10}}},
        {"UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "TotalGames"}, {"Value", 3}}}}}},
        {"UpdateUserData", {{"Data", {{"ActiveBoardId", "board_design_1"}}}}},
        {"UpdateUserTitleDisplayName", {{"DisplayName", "Mallory"}}},
        {"PurchaseItem", {{"ItemId", "bomb_0"}, {"VirtualCurrency", "CN"}, {"Price", 50}}},
        {"ConsumeItem", {{"ItemInstanceId", "0000000000000000"}, {"ConsumeCount", 1}}},
        {"ExecuteCloudScript", {{"FunctionName", "loadInitialData"}}},
        {"ExecuteCloudScript", {{"FunctionName", "deleteAccount"}}},
        {"AndroidDevicePushNotificationRegistration", {{"DeviceToken", "token"}}},
        {"LinkFacebookAccount", {{"AccessToken", "EAAforged"}, {"ForceLink", true}}},
        {"LinkGooglePlayGamesServicesAccount", {{"ServerAuthCode", "4/forged"}, {"ForceLink", true}}},
        {"LinkApple", {{"IdentityToken", "eyJforged"}, {"ForceLink", true}}},
    };
}

TEST_P(ClientApiSafety, OperationsWithoutAValidTicketAreRefusedAndChangeNothing) {
    Session victim = NewGuest();
    json before = Snapshot(victim.Ticket);
    // A well-formed ticket of the victim's id with a made-up secret, and plain junk.
    const std::vector<std::pair<std::string, std::string>> tickets = {
        {"no ticket", ""},
        {"junk", "not-a-ticket"},
        {"forged", victim.PlayFabId + "-" + std::string(64, 'a')},
    };
    for (const auto& [ticketName, ticket] : tickets) {
        for (const auto& [operation, body] : TicketedRequests()) {
            ApiReply reply = Call(operation, body, ticket);
            EXPECT_EQ(reply.Status, 401) << ticketName << " " << operation << " " << reply.Body.dump();
            EXPECT_EQ(reply.Error(), "NotAuthenticated") << ticketName << " " << operation;
            EXPECT_EQ(reply.Body.value("errorCode", 0), 1074);
        }
    }
    EXPECT_EQ(Snapshot(victim.Ticket), before);
}

TEST_P(ClientApiSafety, ExpiredTicketIsRefusedAndANewLoginWorks) {
    Session player = NewGuest("expiring-device");
    json before = Snapshot(player.Ticket);
    AdvanceClock(3600 * 1000 + 1);  // the fixture's tickets live an hour
    for (const auto& [operation, body] : TicketedRequests()) {
        ApiReply reply = Call(operation, body, player.Ticket);
        EXPECT_EQ(reply.Status, 401) << operation;
        EXPECT_NE(reply.Body.value("errorMessage", std::string()).find("expired"), std::string::npos) << operation;
    }
    Session again = NewGuest("expiring-device");
    EXPECT_EQ(again.PlayFabId, player.PlayFabId);
    EXPECT_EQ(Snapshot(again.Ticket), before);
}

TEST_P(ClientApiSafety, ATicketActsOnlyOnItsOwnPlayer) {
    Session alice = NewGuest();
    Session bob = NewGuest();
    json aliceBefore = Snapshot(alice.Ticket);

    // Bob names Alice's bomb instance and Alice's id: he reaches nothing of hers.
    ApiReply consume = Call("ConsumeItem", {{"ItemInstanceId", BombInstance(alice.Ticket)}, {"ConsumeCount", 1}}, bob.Ticket);
    EXPECT_EQ(consume.Error(), "ItemNotFound");
    ApiReply add = Call("AddUserVirtualCurrency", {{"VirtualCurrency", "CN"}, {"Amount", 7}, {"PlayFabId", alice.PlayFabId}},
                        bob.Ticket);
    ASSERT_TRUE(add.Ok());
    EXPECT_EQ(add.Data()["PlayFabId"], bob.PlayFabId);
    ApiReply remove = Call("ExecuteCloudScript",
                           {{"FunctionName", "deleteAccount"}, {"FunctionParameter", {{"PlayFabId", alice.PlayFabId}}}},
                           bob.Ticket);
    ASSERT_TRUE(remove.Ok());

    EXPECT_EQ(Snapshot(alice.Ticket), aliceBefore);
    EXPECT_EQ(Call("GetUserInventory", json::object(), bob.Ticket).Status, 401);  // Bob deleted only himself
}

struct RefusalCase {
    const char* Name;
    const char* Operation;
    std::function<std::string(const std::string& bombInstance)> Body;
    int Status;
    const char* Error;
};

std::string Text(const json& value) { return value.dump(); }

TEST_P(ClientApiSafety, RefusedRequestsGetErrorRepliesAndChangeNothing) {
    const std::vector<RefusalCase> cases = {
        {"overdraft", "SubtractUserVirtualCurrency",
         [](auto&) { return Text({{"VirtualCurrency", "CN"}, {"Amount", 501}}); }, 400, "InsufficientFunds"},
        {"overdraft of an empty balance", "SubtractUserVirtualCurrency",
         [](auto&) { return Text({{"VirtualCurrency", "GM"}, {"Amount", 1}}); }, 400, "InsufficientFunds"},
        {"zero credit", "AddUserVirtualCurrency",
         [](auto&) { return Text({{"VirtualCurrency", "CN"}, {"Amount", 0}}); }, 400, "NonPositiveValue"},
        {"negative credit", "AddUserVirtualCurrency",
         [](auto&) { return Text({{"VirtualCurrency", "CN"}, {"Amount", -5}}); }, 400, "NonPositiveValue"},
        {"negative debit", "SubtractUserVirtualCurrency",
         [](auto&) { return Text({{"VirtualCurrency", "CN"}, {"Amount", -5}}); }, 400, "NonPositiveValue"},
        {"fractional amount", "AddUserVirtualCurrency",
         [](auto&) { return Text({{"VirtualCurrency", "CN"}, {"Amount", 1.5}}); }, 400, "InvalidParams"},
        {"amount as text", "AddUserVirtualCurrency",
         [](auto&) { return Text({{"VirtualCurrency", "CN"}, {"Amount", "10"}}); }, 400, "InvalidParams"},
        {"amount beyond 32 bits", "AddUserVirtualCurrency",
         [](auto&) { return Text({{"VirtualCurrency", "CN"}, {"Amount", 1LL << 40}}); }, 400, "InvalidParams"},
        {"balance beyond 32 bits", "AddUserVirtualCurrency",
         [](auto&) { return Text({{"VirtualCurrency", "CN"}, {"Amount", 2147483647}}); }, 400, "InvalidParams"},
        {"unknown currency", "AddUserVirtualCurrency",
         [](auto&) { return Text({{"VirtualCurrency", "XX"}, {"Amount", 5}}); }, 400, "InvalidVirtualCurrency"},
        {"price below the catalogue's", "PurchaseItem",
         [](auto&) { return Text({{"ItemId", "bomb_0"}, {"VirtualCurrency", "CN"}, {"Price", 49}}); }, 400, "WrongPrice"},
        {"price above the catalogue's", "PurchaseItem",
         [](auto&) { return Text({{"ItemId", "bomb_0"}, {"VirtualCurrency", "CN"}, {"Price", 51}}); }, 400, "WrongPrice"},
        {"negative price", "PurchaseItem",
         [](auto&) { return Text({{"ItemId", "board_design_0"}, {"VirtualCurrency", "GM"}, {"Price", -1}}); }, 400, "WrongPrice"},
        {"currency the item is not sold for", "PurchaseItem",
         [](auto&) { return Text({{"ItemId", "bomb_0"}, {"VirtualCurrency", "GM"}, {"Price", 50}}); }, 400,
         "WrongVirtualCurrency"},
        {"price the balance cannot cover", "PurchaseItem",
         [](auto&) { return Text({{"ItemId", "board_design_1"}, {"VirtualCurrency", "GM"}, {"Price", 100}}); }, 400,
         "InsufficientFunds"},
        {"item not in the catalogue", "PurchaseItem",
         [](auto&) { return Text({{"ItemId", "bomb_9"}, {"VirtualCurrency", "CN"}, {"Price", 50}}); }, 400, "ItemNotFound"},
        {"more uses than remain", "ConsumeItem",
         [](auto& bomb) { return Text({{"ItemInstanceId", bomb}, {"ConsumeCount", 5}}); }, 400, "NoRemainingUses"},
        {"zero uses", "ConsumeItem",
         [](auto& bomb) { return Text({{"ItemInstanceId", bomb}, {"ConsumeCount", 0}}); }, 400, "NonPositiveValue"},
        {"negative uses", "ConsumeItem",
         [](auto& bomb) { return Text({{"ItemInstanceId", bomb}, {"ConsumeCount", -1}}); }, 400, "NonPositiveValue"},
        {"unknown instance", "ConsumeItem",
         [](auto&) { return Text({{"ItemInstanceId", "FFFFFFFFFFFFFFFF"}, {"ConsumeCount", 1}}); }, 400, "ItemNotFound"},
        {"display name of 31 characters", "UpdateUserTitleDisplayName",
         [](auto&) { return Text({{"DisplayName", std::string(31, 'n')}}); }, 400, "InvalidParams"},
        {"empty display name", "UpdateUserTitleDisplayName",
         [](auto&) { return Text({{"DisplayName", ""}}); }, 400, "InvalidParams"},
        {"statistic value as text", "UpdatePlayerStatistics",
         [](auto&) { return Text({{"Statistics", {{{"StatisticName", "XP"}, {"Value", "9"}}}}}); }, 400, "InvalidParams"},
        {"statistics not a list", "UpdatePlayerStatistics",
         [](auto&) { return Text({{"Statistics", {{"XP", 9}}}}); }, 400, "InvalidParams"},
        {"one bad statistic among good ones", "UpdatePlayerStatistics",
         [](auto&) {
             return Text({{"Statistics", {{{"StatisticName", "TotalGames"}, {"Value", 1}}, {{"StatisticName", ""}, {"Value", 2}}}}});
         },
         400, "InvalidParams"},
        {"user data value not text", "UpdateUserData",
         [](auto&) { return Text({{"Data", {{"ActiveBoardId", 1}}}}); }, 400, "InvalidParams"},
        {"user data permission unknown", "UpdateUserData",
         [](auto&) { return Text({{"Data", {{"ActiveBoardId", "x"}}}, {"Permission", "Everyone"}}); }, 400, "InvalidParams"},
        {"malformed JSON", "AddUserVirtualCurrency", [](auto&) { return std::string(R"({"VirtualCurrency":"CN","Amount":)"); },
         400, "InvalidRequest"},
        {"JSON that is not an object", "AddUserVirtualCurrency", [](auto&) { return std::string("[1,2,3]"); }, 400,
         "InvalidRequest"},
        {"oversized body", "UpdateUserData",
         [](auto&) { return Text({{"Data", {{"ActiveBoardId", std::string(100 * 1024, 'x')}}}}); }, 413, "BodyTooLarge"},
        {"unknown operation", "GrantItemsToUser", [](auto&) { return std::string("{}"); }, 404, "APINotFound"},
        {"display name holding NUL", "UpdateUserTitleDisplayName",
         [](auto&) { return Text({{"DisplayName", std::string("Ann\0e", 5)}}); }, 400, "InvalidParams"},
        {"display name holding a bell", "UpdateUserTitleDisplayName",
         [](auto&) { return Text({{"DisplayName", "Ann\a"}}); }, 400, "InvalidParams"},
        {"display name holding a C1 control", "UpdateUserTitleDisplayName",
         [](auto&) { return Text({{"DisplayName", "Ann\u0085"}}); }, 400, "InvalidParams"},
        {"display name holding a line separator", "UpdateUserTitleDisplayName",
         [](auto&) { return Text({{"DisplayName", "Ann\u2028Bob"}}); }, 400, "InvalidParams"},
        {"display name with a right-to-left override", "UpdateUserTitleDisplayName",
         [](auto&) { return Text({{"DisplayName", "\u202Egnp.exe"}}); }, 400, "InvalidParams"},
        {"display name with a left-to-right embedding", "UpdateUserTitleDisplayName",
         [](auto&) { return Text({{"DisplayName", "Ann\u202A"}}); }, 400, "InvalidParams"},
        {"display name with a pop directional formatting", "UpdateUserTitleDisplayName",
         [](auto&) { return Text({{"DisplayName", "Ann\u202C"}}); }, 400, "InvalidParams"},
        {"display name with a right-to-left isolate", "UpdateUserTitleDisplayName",
         [](auto&) { return Text({{"DisplayName", "Ann\u2067x\u2069"}}); }, 400, "InvalidParams"},
        {"display name with a first-strong isolate", "UpdateUserTitleDisplayName",
         [](auto&) { return Text({{"DisplayName", "\u2068Ann"}}); }, 400, "InvalidParams"},
        {"display name with a right-to-left mark", "UpdateUserTitleDisplayName",
         [](auto&) { return Text({{"DisplayName", "Ann\u200F"}}); }, 400, "InvalidParams"},
        {"device id beyond its bound", "LoginWithAndroidDeviceID",
         [](auto&) { return Text({{"AndroidDeviceId", std::string(129, 'd')}, {"CreateAccount", true}}); }, 400,
         "InvalidDeviceID"},
        {"push token beyond its bound", "AndroidDevicePushNotificationRegistration",
         [](auto&) { return Text({{"DeviceToken", std::string(1025, 't')}}); }, 400, "InvalidPushNotificationToken"},
        {"push confirmation beyond its bound", "AndroidDevicePushNotificationRegistration",
         [](auto&) { return Text({{"DeviceToken", "t"}, {"ConfirmationMessage", std::string(1025, 'm')}}); }, 400,
         "InvalidParams"},
        {"user data key beyond its bound", "UpdateUserData",
         [](auto&) { return Text({{"Data", {{std::string(65, 'k'), "x"}}}}); }, 400, "InvalidParams"},
        {"key to remove beyond its bound", "UpdateUserData",
         [](auto&) { return Text({{"KeysToRemove", {std::string(65, 'k')}}}); }, 400, "InvalidParams"},
        {"user data value beyond its bound", "UpdateUserData",
         [](auto&) { return Text({{"Data", {{"ActiveBoardId", std::string(10 * 1024 + 1, 'v')}}}}); }, 400,
         "InvalidParams"},
        {"too many user data entries", "UpdateUserData",
         [](auto&) {
             json data = json::object();
             for (int i = 0; i < 11; ++i) data["Key" + std::to_string(i)] = "v";
             return Text({{"Data", data}});
         },
         400, "InvalidParams"},
        {"too many entries to set and remove", "UpdateUserData",
         [](auto&) {
             json data = json::object(), remove = json::array();
             for (int i = 0; i < 6; ++i) data["Key" + std::to_string(i)] = "v";
             for (int i = 0; i < 5; ++i) remove.push_back("Old" + std::to_string(i));
             return Text({{"Data", data}, {"KeysToRemove", remove}});
         },
         400, "InvalidParams"},
        {"too many statistics", "UpdatePlayerStatistics",
         [](auto&) {
             json list = json::array();
             for (int i = 0; i < 26; ++i) list.push_back({{"StatisticName", "Stat" + std::to_string(i)}, {"Value", 1}});
             return Text({{"Statistics", list}});
         },
         400, "InvalidParams"},
    };

    Session player = NewGuest();
    std::string bomb = BombInstance(player.Ticket);
    ASSERT_FALSE(bomb.empty());
    json before = Snapshot(player.Ticket);
    for (const RefusalCase& c : cases) {
        ApiReply reply = Client().CallRaw(c.Operation, c.Body(bomb), player.Ticket);
        EXPECT_EQ(reply.Status, c.Status) << c.Name << ": " << reply.Body.dump();
        EXPECT_EQ(reply.Error(), c.Error) << c.Name;
        EXPECT_EQ(reply.Body.value("code", 0), c.Status) << c.Name;
        EXPECT_FALSE(reply.Body.value("errorMessage", std::string()).empty()) << c.Name;
        EXPECT_EQ(Snapshot(player.Ticket), before) << c.Name;
    }
}

struct AcceptedCase {
    const char* Name;
    const char* Operation;
    json Body;
};

// The bounds above are inclusive, and names in any script pass.
TEST_P(ClientApiSafety, ValuesAtTheirBoundsAndNamesInAnyScriptAreTaken) {
    json fullData = json::object();
    for (int i = 0; i < 9; ++i) fullData["Key" + std::to_string(i)] = "v";
    fullData[std::string(64, 'k')] = std::string(10 * 1024, 'v');
    json statistics = json::array();
    for (int i = 0; i < 25; ++i) statistics.push_back({{"StatisticName", "Stat" + std::to_string(i)}, {"Value", i}});
    const std::vector<AcceptedCase> cases = {
        {"device id at its bound", "LoginWithAndroidDeviceID",
         {{"AndroidDeviceId", std::string(128, 'd')}, {"CreateAccount", true}}},
        {"push token at its bound", "AndroidDevicePushNotificationRegistration",
         {{"DeviceToken", std::string(1024, 't')}, {"ConfirmationMessage", std::string(1024, 'm')}}},
        {"user data at every bound", "UpdateUserData", {{"Data", fullData}}},
        {"statistics at their bound", "UpdatePlayerStatistics", {{"Statistics", statistics}}},
        {"Hebrew name", "UpdateUserTitleDisplayName", {{"DisplayName", "שרה כהן"}}},
        {"Arabic name with digits", "UpdateUserTitleDisplayName", {{"DisplayName", "ليلى 2024"}}},
        {"name with accents and an emoji", "UpdateUserTitleDisplayName", {{"DisplayName", "Zoë 🎲 O'Brien"}}},
    };
    Session player = NewGuest();
    for (const AcceptedCase& c : cases) {
        ApiReply reply = Call(c.Operation, c.Body, player.Ticket);
        EXPECT_TRUE(reply.Ok()) << c.Name << ": " << reply.Body.dump();
    }
    json data = LoadInitialData(player.Ticket);
    EXPECT_EQ(data["Data"][std::string(64, 'k')]["Value"], std::string(10 * 1024, 'v'));
    EXPECT_EQ(data["Statistics"].size(), 25u);
}

TEST_P(ClientApiSafety, RefusalInsideABatchOfWritesUndoesOnlyItself) {
    // Writes are committed in batches; a refused one must not take its neighbours with it.
    Session player = NewGuest();
    std::vector<std::thread> threads;
    std::atomic<int> accepted{0};
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&, i] {
            ApiClient client(m_Server->Port());
            for (int n = 0; n < 25; ++n) {
                int amount = (i % 2 == 0) ? 1 : 0;  // odd threads send refused zero credits
                ApiReply reply = client.Call("AddUserVirtualCurrency", {{"VirtualCurrency", "GM"}, {"Amount", amount}},
                                             player.Ticket);
                if (reply.Ok()) ++accepted;
                else EXPECT_EQ(reply.Error(), "NonPositiveValue");
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(accepted.load(), 4 * 25);
    EXPECT_EQ(Balance(player.Ticket, "GM"), 100);
}

INSTANTIATE_TEST_SUITE_P(Store, ClientApiSafety, BothStores(), StoreParamName);

}  // namespace
}  // namespace Kestrune::Server::Tests
