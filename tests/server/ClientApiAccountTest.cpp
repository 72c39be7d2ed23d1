// Accounts: logins, the new account's cloud load, display names, linking and deletion.
#include <string>
#include <vector>

#include "BackendFixture.h"

namespace Kestrune::Server::Tests {
namespace {

using nlohmann::json;

using ClientApiAccounts = BackendFixture;

// Sent as InfoRequestParameters, this makes the login reply carry InfoResultPayload; a login
// without it gets no such block.
const json AccountInfoRequest = {{"GetUserAccountInfo", true}};

// Follows a new account from its first login through the cloud load to the catalogue, so a change
// to the starting wallet, stock or prices shows up here.
TEST_P(ClientApiAccounts, NewAccountLoadsLikeANewSaveRecord) {
    ApiReply login = Call("LoginWithAndroidDeviceID", {{"AndroidDeviceId", "fresh"},
                                                       {"AndroidDevice", "Pixel"},
                                                       {"OS", "Android 14"},
                                                       {"CreateAccount", true},
                                                       {"InfoRequestParameters", AccountInfoRequest}});
    ASSERT_TRUE(login.Ok()) << login.Body.dump();
    EXPECT_EQ(login.Body["status"], "OK");
    EXPECT_TRUE(login.Data()["NewlyCreated"].get<bool>());
    EXPECT_EQ(login.Data()["PlayFabId"].get<std::string>().size(), 16u);
    // No display name yet: the chain ends before DisplayName, so the game falls back to its default.
    EXPECT_FALSE(login.Data()["InfoResultPayload"]["AccountInfo"]["TitleInfo"].contains("DisplayName"));

    json data = LoadInitialData(login.Data()["SessionTicket"]);
    // Compares the whole object, so an extra currency fails, and so does a zero balance that is
    // left out.
    EXPECT_EQ(data["Inventory"]["VirtualCurrency"], json({{"CN", 500}, {"GM", 0}}));
    ASSERT_EQ(data["Inventory"]["Inventory"].size(), 1u);
    const json& bomb = data["Inventory"]["Inventory"][0];
    EXPECT_EQ(bomb["ItemId"], "bomb_0");
    EXPECT_EQ(bomb["ItemClass"], "Bomb");
    EXPECT_EQ(bomb["RemainingUses"], 4);
    EXPECT_EQ(bomb["UnitPrice"], 50);
    EXPECT_FALSE(bomb["ItemInstanceId"].get<std::string>().empty());
    EXPECT_EQ(data["Statistics"], json::array());
    EXPECT_EQ(data["Data"], json::object());

    // The catalogue: the bomb at 50 coins, every design with a gem price, the defaults free.
    std::map<std::string, json> catalog;
    for (const json& item : data["Catalog"]) catalog[item["ItemId"]] = item;
    EXPECT_EQ(catalog["bomb_0"]["ItemClass"], "Bomb");
    EXPECT_EQ(catalog["bomb_0"]["VirtualCurrencyPrices"], json({{"CN", 50}}));
    for (std::string kind : {"board", "piece", "dice"}) {
        for (int n : {0, 1}) {
            std::string id = kind + "_design_" + std::to_string(n);
            // catalog[id] would quietly add a null entry for a missing id, so its presence is
            // asserted before the first lookup.
            ASSERT_TRUE(catalog.count(id)) << id;
            ASSERT_TRUE(catalog[id]["VirtualCurrencyPrices"].contains("GM")) << id;
            // Compares two truth values: for n = 0 the price must be 0, and for n = 1 it must be
            // something else, without fixing the amount.
            EXPECT_EQ(catalog[id]["VirtualCurrencyPrices"]["GM"].get<int>() == 0, n == 0) << id;
        }
    }
}

TEST_P(ClientApiAccounts, LoginFindsTheSameAccountAndCreatesOnlyWhenAsked) {
    // An unknown device with CreateAccount false gets an error, and no account is made for it.
    ApiReply refused = Call("LoginWithAndroidDeviceID", {{"AndroidDeviceId", "unknown"}, {"CreateAccount", false}});
    EXPECT_EQ(refused.Error(), "AccountNotFound");
    EXPECT_EQ(Call("LoginWithAndroidDeviceID", {{"CreateAccount", true}}).Error(), "InvalidDeviceID");
    EXPECT_EQ(Call("LoginWithAndroidDeviceID", {{"AndroidDeviceId", "x"}, {"TitleId", "OTHER"}}).Error(), "InvalidTitleId");

    Session first = NewGuest("phone");
    ApiReply again = Call("LoginWithAndroidDeviceID", {{"AndroidDeviceId", "phone"}, {"CreateAccount", true}});
    ASSERT_TRUE(again.Ok());
    EXPECT_FALSE(again.Data()["NewlyCreated"].get<bool>());
    EXPECT_EQ(again.Data()["PlayFabId"], first.PlayFabId);
    // A repeated login issues a further ticket and does not hand back the earlier one.
    EXPECT_NE(again.Data()["SessionTicket"], first.Ticket);
    // Both tickets of the account stay valid.
    EXPECT_EQ(Balance(first.Ticket, "CN"), 500);
    EXPECT_EQ(Balance(again.Data()["SessionTicket"], "CN"), 500);
}

TEST_P(ClientApiAccounts, DisplayNameUpTo30CharactersComesBackAtLogin) {
    Session player = NewGuest("named");
    const std::string thirty(30, 'a');
    const std::string thirtyAccented = std::string(29, 'a') + "\xC3\xA9";  // 30 characters, 31 bytes
    // The accented name tells a limit in characters from one in bytes: counted in bytes, its 31
    // would exceed 30 and be refused.
    for (const std::string& name : {thirty, thirtyAccented, std::string("Zoë")}) {
        ApiReply reply = Call("UpdateUserTitleDisplayName", {{"DisplayName", name}}, player.Ticket);
        ASSERT_TRUE(reply.Ok()) << reply.Body.dump();
        EXPECT_EQ(reply.Data()["DisplayName"], name);
    }
    // 31 characters are refused. The login below still reports Zoë, the last name accepted, so the
    // refusal changed nothing.
    EXPECT_FALSE(Call("UpdateUserTitleDisplayName", {{"DisplayName", thirty + "a"}}, player.Ticket).Ok());

    ApiReply login = Call("LoginWithAndroidDeviceID",
                          {{"AndroidDeviceId", "named"}, {"InfoRequestParameters", AccountInfoRequest}});
    ASSERT_TRUE(login.Ok());
    EXPECT_EQ(login.Data()["InfoResultPayload"]["AccountInfo"]["TitleInfo"]["DisplayName"], "Zoë");
    // Without the info block nothing of it is sent.
    ApiReply plain = Call("LoginWithAndroidDeviceID", {{"AndroidDeviceId", "named"}});
    EXPECT_FALSE(plain.Data().contains("InfoResultPayload"));
}

// One row per provider, so that the tests below can loop over them: the simulator's path segment,
// the login and link operations, the request field that carries the credential, and the error that
// a bad credential gives.
struct ProviderCase {
    const char* Provider;
    const char* Login;
    const char* Link;
    const char* Field;
    const char* Refusal;
};

const std::vector<ProviderCase> Providers = {
    {"facebook", "LoginWithFacebook", "LinkFacebookAccount", "AccessToken", "InvalidFacebookToken"},
    {"google", "LoginWithGooglePlayGamesServices", "LinkGooglePlayGamesServicesAccount", "ServerAuthCode", "InvalidGoogleToken"},
    {"apple", "LoginWithApple", "LinkApple", "IdentityToken", "InvalidAppleIdentityToken"},
};

TEST_P(ClientApiAccounts, ProviderLoginsAcceptOnlyCredentialsTheSimulatorIssued) {
    for (const ProviderCase& p : Providers) {
        std::string credential = ProviderCredential(p.Provider, "dana");
        // A genuine credential of the wrong kind: facebook is given google's, and the other two
        // are given facebook's. The std::string makes this a comparison of text and not of
        // pointers.
        std::string otherKind = ProviderCredential(p.Provider == std::string("facebook") ? "google" : "facebook", "dana");
        // The appended x spoils an otherwise good credential, so a server that matched only the
        // beginning would fail here.
        for (const std::string& bad : {std::string("made-up"), credential + "x", otherKind}) {
            ApiReply refused = Call(p.Login, {{p.Field, bad}, {"CreateAccount", true}});
            EXPECT_EQ(refused.Error(), p.Refusal) << p.Provider << " " << bad;
        }
        // A missing field is reported as InvalidParams, apart from the provider's own refusal of a
        // credential that was sent but is bad.
        EXPECT_EQ(Call(p.Login, {{"CreateAccount", true}}).Error(), "InvalidParams") << p.Provider;

        ApiReply created = Call(p.Login, {{p.Field, credential}, {"CreateAccount", true}});
        ASSERT_TRUE(created.Ok()) << p.Provider << created.Body.dump();
        EXPECT_TRUE(created.Data()["NewlyCreated"].get<bool>());
        // A new credential of the same test identity reaches the same account.
        ApiReply again = Call(p.Login, {{p.Field, ProviderCredential(p.Provider, "dana")}});
        ASSERT_TRUE(again.Ok()) << p.Provider;
        EXPECT_EQ(again.Data()["PlayFabId"], created.Data()["PlayFabId"]);

        // 31 days are 2,678,400,000 ms, more than a 32-bit int can hold, so LL keeps the product
        // in 64 bits. The clock stays advanced for the next provider, whose credentials are issued
        // at the later time.
        AdvanceClock(31LL * 24 * 3600 * 1000);  // past the credential's lifetime
        EXPECT_EQ(Call(p.Login, {{p.Field, credential}}).Error(), p.Refusal) << p.Provider;
    }
}

TEST_P(ClientApiAccounts, ForceLinkMovesTheIdentityFromTheOtherAccount) {
    for (const ProviderCase& p : Providers) {
        std::string name = std::string("erin-") + p.Provider;
        // The owner claims the identity first, which sets up the conflict that the guest then
        // meets.
        ApiReply owner = Call(p.Login, {{p.Field, ProviderCredential(p.Provider, name)}, {"CreateAccount", true}});
        ASSERT_TRUE(owner.Ok());
        Session guest = NewGuest();

        // Without ForceLink an identity that belongs to another account stays there, and the guest
        // gets an error.
        ApiReply claimed = Call(p.Link, {{p.Field, ProviderCredential(p.Provider, name)}, {"ForceLink", false}}, guest.Ticket);
        EXPECT_EQ(claimed.Error(), "LinkedAccountAlreadyClaimed") << p.Provider;
        // ForceLink settles who owns the identity but does not replace the credential check, so a
        // forged credential still gets the provider's refusal.
        EXPECT_EQ(Call(p.Link, {{p.Field, "forged"}, {"ForceLink", true}}, guest.Ticket).Error(), p.Refusal);

        ApiReply moved = Call(p.Link, {{p.Field, ProviderCredential(p.Provider, name)}, {"ForceLink", true}}, guest.Ticket);
        ASSERT_TRUE(moved.Ok()) << p.Provider << moved.Body.dump();
        // CreateAccount is true, so an identity that the move had left without an account would
        // come back as NewlyCreated with a different id.
        ApiReply login = Call(p.Login, {{p.Field, ProviderCredential(p.Provider, name)}, {"CreateAccount", true}});
        ASSERT_TRUE(login.Ok());
        EXPECT_EQ(login.Data()["PlayFabId"], guest.PlayFabId) << p.Provider;
        EXPECT_FALSE(login.Data()["NewlyCreated"].get<bool>());
        // Linking what is already ours is a no-op; a second identity of the same provider is refused.
        EXPECT_TRUE(Call(p.Link, {{p.Field, ProviderCredential(p.Provider, name)}, {"ForceLink", true}}, guest.Ticket).Ok());
        // No account holds the identity ending in -2, so the refusal comes from the link the guest
        // already has, and ForceLink does not override that.
        ApiReply second = Call(p.Link, {{p.Field, ProviderCredential(p.Provider, name + "-2")}, {"ForceLink", true}}, guest.Ticket);
        EXPECT_EQ(second.Error(), "AccountAlreadyLinked");
        // The old account is still there for its other tickets.
        EXPECT_EQ(Balance(owner.Data()["SessionTicket"], "CN"), 500);
    }
}

// The token may come in an Authorization header or as access_token in the query, and the fields
// parameter decides which parts of the profile are sent.
TEST_P(ClientApiAccounts, GraphMeAnswersTheFieldsAskedFor) {
    std::string token = ProviderCredential("facebook", "Frank Ocean");
    auto me = Client().Http().Get("/provider/facebook/graph/me?fields=name,email",
                                  {{"Authorization", "Bearer " + token}});
    ASSERT_TRUE(me && me->status == 200);
    json profile = json::parse(me->body);
    EXPECT_EQ(profile["name"], "Frank Ocean");
    // The simulator's address for Frank Ocean has the name in lower case with a dot for the space.
    EXPECT_EQ(profile["email"], "frank.ocean@facebook.test");
    EXPECT_FALSE(profile["id"].get<std::string>().empty());

    auto nameOnly = Client().Http().Get(("/provider/facebook/graph/me?fields=name&access_token=" + token).c_str());
    ASSERT_TRUE(nameOnly && nameOnly->status == 200);
    EXPECT_FALSE(json::parse(nameOnly->body).contains("email"));

    auto bad = Client().Http().Get("/provider/facebook/graph/me?fields=name,email", {{"Authorization", "Bearer EAAnope"}});
    // The result is false only when no reply arrived. A 400 is a reply, so this passes and the
    // status and body can be read.
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
    EXPECT_EQ(json::parse(bad->body)["error"]["code"], 190);

    // An empty object leaves out the name, so there is no identity to issue a credential for.
    auto noName = Client().Http().Post("/provider/facebook/login", "{}", "application/json");
    ASSERT_TRUE(noName);
    EXPECT_EQ(noName->status, 400);
}

// The simulator signs anyone in as anyone, so it must not be reachable from elsewhere unless
// asked for; without it no provider credential counts, not even one it issued before.
TEST_P(ClientApiAccounts, ProviderSimulatorIsServedOnLoopbackOnlyByDefault) {
    using Simulator = ServerOptions::Simulator;
    struct Case {
        const char* Host;
        Simulator Mode;
        bool Served;
    } cases[] = {
        {"127.0.0.1", Simulator::LoopbackOnly, true},  {"127.8.9.10", Simulator::LoopbackOnly, true},
        {"localhost", Simulator::LoopbackOnly, true},  {"::1", Simulator::LoopbackOnly, true},
        {"0.0.0.0", Simulator::LoopbackOnly, false},   {"::", Simulator::LoopbackOnly, false},
        {"192.168.1.20", Simulator::LoopbackOnly, false}, {"127.0.0.1.example", Simulator::LoopbackOnly, false},
        {"0.0.0.0", Simulator::Always, true},          {"127.0.0.1", Simulator::Off, false},
    };
    for (const Case& c : cases) {
        ServerOptions options;
        options.Host = c.Host;
        options.ProviderSimulator = c.Mode;
        // The server is constructed but never started, so the table can list hosts that this
        // machine does not have.
        EXPECT_EQ(BackendServer(options).ServesProviderSimulator(), c.Served) << c.Host;
    }

    // Issued while the simulator is on. The restarts below keep the database and the clock, so the
    // credential has not expired when it is tried again.
    std::string token = ProviderCredential("facebook", "hana");
    StopServer();
    StartServer(3600, Simulator::Off);
    auto issue = Client().Http().Post("/provider/facebook/login", json{{"name", "hana"}}.dump(), "application/json");
    ASSERT_TRUE(issue);
    EXPECT_EQ(issue->status, 404);
    // CreateAccount is true, so the refusal must come from the credential and not from a missing
    // account.
    EXPECT_EQ(Call("LoginWithFacebook", {{"AccessToken", token}, {"CreateAccount", true}}).Error(),
              "InvalidFacebookToken");
    // The same credential is good again once the simulator is back.
    StopServer();
    // The default arguments select LoopbackOnly again, which serves the simulator on this test
    // server.
    StartServer();
    EXPECT_TRUE(Call("LoginWithFacebook", {{"AccessToken", token}, {"CreateAccount", true}}).Ok());
}

TEST_P(ClientApiAccounts, DeleteAccountRemovesEverythingOfThePlayer) {
    std::string token = ProviderCredential("facebook", "gina");
    ApiReply login = Call("LoginWithFacebook", {{"AccessToken", token}, {"CreateAccount", true}});
    ASSERT_TRUE(login.Ok());
    std::string ticket = login.Data()["SessionTicket"];
    // The gems make the last check meaningful: a new account starts with 0 GM, while a wallet that
    // survived the deletion would still show 40.
    ASSERT_TRUE(Call("AddUserVirtualCurrency", {{"VirtualCurrency", "GM"}, {"Amount", 40}}, ticket).Ok());

    ApiReply deleted = Call("ExecuteCloudScript", {{"FunctionName", "deleteAccount"}}, ticket);
    ASSERT_TRUE(deleted.Ok());
    EXPECT_FALSE(deleted.Data()["FunctionResult"].is_null());
    // empty() is true for null, {} and [] alike, so the function has to return some content.
    EXPECT_FALSE(deleted.Data()["FunctionResult"].empty());

    // The ticket is still within its 3600 seconds, so the 401 is due to the deletion and not to
    // its age.
    EXPECT_EQ(Call("GetUserInventory", json::object(), ticket).Status, 401);
    // Asked with CreateAccount false first, because a login that may create an account would not
    // show whether the old one was gone.
    EXPECT_EQ(Call("LoginWithFacebook", {{"AccessToken", token}, {"CreateAccount", false}}).Error(), "AccountNotFound");
    ApiReply fresh = Call("LoginWithFacebook", {{"AccessToken", token}, {"CreateAccount", true}});
    ASSERT_TRUE(fresh.Ok());
    EXPECT_TRUE(fresh.Data()["NewlyCreated"].get<bool>());
    EXPECT_EQ(Balance(fresh.Data()["SessionTicket"], "GM"), 0);
}

// The call itself succeeds and the script's failure sits in the Error object of the data, so a
// caller that checks only Ok() would miss it.
TEST_P(ClientApiAccounts, UnknownCloudFunctionReportsAScriptErrorWithoutResult) {
    Session player = NewGuest();
    ApiReply reply = Call("ExecuteCloudScript", {{"FunctionName", "grantEverything"}}, player.Ticket);
    ASSERT_TRUE(reply.Ok());
    EXPECT_FALSE(reply.Data().contains("FunctionResult"));
    EXPECT_EQ(reply.Data()["Error"]["Error"], "CloudScriptNotFound");
}

TEST_P(ClientApiAccounts, PushRegistrationNeedsADeviceToken) {
    Session player = NewGuest();
    json request = {{"DeviceToken", "local-push-token"},
                    {"SendPushNotificationConfirmation", true},
                    {"ConfirmationMessage", "Push notifications registered successfully"}};
    EXPECT_TRUE(Call("AndroidDevicePushNotificationRegistration", request, player.Ticket).Ok());
    // The rest of the request stays the same, so the empty token alone accounts for the refusal.
    request["DeviceToken"] = "";
    EXPECT_EQ(Call("AndroidDevicePushNotificationRegistration", request, player.Ticket).Error(),
              "InvalidPushNotificationToken");
}

// Without an instantiation the TEST_P bodies above would not run. They run once for each store
// that BothStores() yields, and StoreParamName names the variants.
INSTANTIATE_TEST_SUITE_P(Store, ClientApiAccounts, BothStores(), StoreParamName);

}  // namespace
}  // namespace Kestrune::Server::Tests
