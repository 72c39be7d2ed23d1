/*
 * Drives the PlayFabApiService operations against a local backend and checks them from outside:
 * which requests passed the recording proxy, what was logged, how often a sync failure was raised
 * and what the call returned. Most tests loop over a table of cases. A pass of such a loop sets
 * the login or network state, empties the recorder and the counter, starts a log capture, makes
 * the call and drains before it looks at the outcome. That order matters, because signing in
 * causes traffic of its own and the currency calls finish in the background. The offline switch
 * and the credentials are process-wide, so a case that changes them must not leak into the next
 * one.
 */
#include <gtest/gtest.h>

#include "BackendClientFixture.h"

namespace Kestrune::PlayFab::Testing {
namespace {

using nlohmann::json;

// The client's state at the moment of the call. Offline keeps the login and raises just the
// network flag, while SignedOut drops the credentials with the network left up, so the two guards
// are tried separately.
enum class Condition { Online, Offline, SignedOut };

// One call of one operation under one condition. `call` runs the operation to its end and says
// whether it completed with none (or false); fire-and-forget operations return false.
struct OperationCase {
    const char* Name;
    Condition When;
    // Gets the fixture as an argument because the table is built before the first sign-in. A case
    // that needs the bomb id therefore reads it when the call runs, not when the table is filled.
    std::function<bool(BackendClientTest&)> Call;
    // An empty list means that a guard ended the call before the proxy saw it. A refused call
    // still lists its operation, since there the refusal comes from the backend.
    std::vector<std::string> Requests;  // operations that must reach the backend, in order
    // Every log line, in order; "error /Client/X: *" matches by prefix. "{bomb}" stands for the
    // instance id of the player's bomb stock.
    std::vector<std::string> Lines;
    // An exact count and not a flag: a change that is reported lost twice for one call fails the
    // case.
    int SyncFailed;
    bool None;
};

// Adds the bomb id of the current case to the shared fixture. The table's lambdas receive the base
// type, so the consume rows cast back to this class to reach it.
class PlayFabApiServiceTest : public BackendClientTest {
public:
    // Belongs to the account of the running case and is refreshed after each sign-in. The consume
    // lambdas and WithBomb both use it, so the id that is sent and the id expected in the log are
    // the same.
    std::string m_Bomb;
};

// Compares whole texts unless the expectation ends in '*'; then the star is cut off and the rest
// must be a prefix. Searching backwards from position 0 can match at index 0 alone, so "error
// /Client/X: *" accepts "error /Client/X: gone" but not the same words further into a line. A star
// elsewhere in the text is an ordinary character.
bool Matches(const std::string& expected, const std::string& actual) {
    // The emptiness check has to come first, because back() on an empty string is undefined. An
    // empty expectation therefore matches just an empty line.
    if (!expected.empty() && expected.back() == '*')
        return actual.rfind(expected.substr(0, expected.size() - 1), 0) == 0;
    return expected == actual;
}

// Works on its own copy, so the table keeps its placeholder. Text without the placeholder comes
// back unchanged.
std::string WithBomb(std::string text, const std::string& bomb) {
    // Replaces the first occurrence; 6 is the length of "{bomb}" with its braces and must follow
    // if the placeholder is renamed.
    if (auto at = text.find("{bomb}"); at != std::string::npos) text.replace(at, 6, bomb);
    return text;
}

// Reduces the differently typed optional results to the one bool that the tables store.
// LinkWithAppleAsync gives a plain truth value instead, so its rows negate the result directly.
template <typename T>
bool IsNone(const std::optional<T>& result) {
    return !result.has_value();
}

// The two sides of the display name limit. The service sends both: the backend accepts 30
// characters and refuses 31, so the limit shows up in the reply and not in a local guard.
const std::string Name30(30, 'n');
const std::string Name31(31, 'n');

// Every operation that changes server-side data, under each refusal and on success: whether a
// request left, the log lines, OnSyncFailed and the result.
TEST_F(PlayFabApiServiceTest, ChangingOperationsGuardLogAndReportLostWrites) {
    using S = PlayFabApiService;
    // Bad arguments given while offline expect no argument error, which fixes the order of the
    // guards: network first, then the values. For subtraction the second argument is the balance
    // the caller believes in and the third is the amount. So 10 from 5 is stopped locally, whereas
    // 600 from a claimed 1000 passes the local check and is refused by the backend, where a new
    // account holds 500. The bomb rows rest on a starting stock of 4, which is why consuming 5 is
    // refused.
    const std::vector<OperationCase> cases = {
        // AddPlayerVirtualCurrency
        {"add offline", Condition::Offline, [](auto&) { S::AddPlayerVirtualCurrency("CN", 25); return false; }, {}, {}, 1, false},
        {"add signed out", Condition::SignedOut, [](auto&) { S::AddPlayerVirtualCurrency("CN", 25); return false; }, {}, {}, 1, false},
        {"add zero", Condition::Online, [](auto&) { S::AddPlayerVirtualCurrency("CN", 0); return false; }, {},
         {"error Amount must be greater than 0"}, 1, false},
        {"add negative", Condition::Online, [](auto&) { S::AddPlayerVirtualCurrency("GM", -5); return false; }, {},
         {"error Amount must be greater than 0"}, 1, false},
        {"add zero offline", Condition::Offline, [](auto&) { S::AddPlayerVirtualCurrency("CN", 0); return false; }, {}, {}, 1, false},
        {"add refused", Condition::Online, [](auto&) { S::AddPlayerVirtualCurrency("XX", 5); return false; },
         {"AddUserVirtualCurrency"}, {"error /Client/AddUserVirtualCurrency: Unknown virtual currency \"XX\"*"}, 1, false},
        {"add", Condition::Online, [](auto&) { S::AddPlayerVirtualCurrency("CN", 25); return false; },
         {"AddUserVirtualCurrency"}, {"info Added 25 VC to player"}, 0, false},
        // SubtractPlayerVirtualCurrency
        {"subtract offline", Condition::Offline, [](auto&) { S::SubtractPlayerVirtualCurrency("GM", 5, 10); return false; }, {}, {}, 1, false},
        {"subtract signed out", Condition::SignedOut, [](auto&) { S::SubtractPlayerVirtualCurrency("CN", 500, 10); return false; }, {}, {}, 1, false},
        {"subtract beyond local", Condition::Online, [](auto&) { S::SubtractPlayerVirtualCurrency("GM", 5, 10); return false; }, {},
         {"error No enough GM to subtract"}, 1, false},
        {"subtract zero", Condition::Online, [](auto&) { S::SubtractPlayerVirtualCurrency("CN", 5, 0); return false; }, {},
         {"error Amount must be greater than 0"}, 1, false},
        {"subtract overdraft", Condition::Online, [](auto&) { S::SubtractPlayerVirtualCurrency("CN", 1000, 600); return false; },
         {"SubtractUserVirtualCurrency"}, {"error /Client/SubtractUserVirtualCurrency: *"}, 1, false},
        {"subtract", Condition::Online, [](auto&) { S::SubtractPlayerVirtualCurrency("CN", 500, 100); return false; },
         {"SubtractUserVirtualCurrency"}, {"info Subtracted 100 VC from player"}, 0, false},
        // UpdatePlayerStatisticsAsync
        {"statistics offline", Condition::Offline, [](auto& t) { return IsNone(t.Run(S::UpdatePlayerStatisticsAsync({{"XP", 5}}))); }, {}, {}, 1, true},
        {"statistics signed out", Condition::SignedOut, [](auto& t) { return IsNone(t.Run(S::UpdatePlayerStatisticsAsync({{"XP", 5}}))); }, {}, {}, 1, true},
        {"statistics refused", Condition::Online, [](auto& t) { return IsNone(t.Run(S::UpdatePlayerStatisticsAsync({}))); },
         {"UpdatePlayerStatistics"}, {"error /Client/UpdatePlayerStatistics: Statistics must be a non-empty list*"}, 1, true},
        {"statistics", Condition::Online, [](auto& t) { return IsNone(t.Run(S::UpdatePlayerStatisticsAsync({{"XP", 5}}))); },
         {"UpdatePlayerStatistics"}, {}, 0, false},
        // UpdateUserDataAsync
        {"user data offline", Condition::Offline, [](auto& t) { return IsNone(t.Run(S::UpdateUserDataAsync({{"ActiveBoardId", "board_design_1"}}))); }, {}, {}, 1, true},
        {"user data signed out", Condition::SignedOut, [](auto& t) { return IsNone(t.Run(S::UpdateUserDataAsync({{"ActiveBoardId", "board_design_1"}}))); }, {}, {}, 1, true},
        {"user data refused", Condition::Online, [](auto& t) { return IsNone(t.Run(S::UpdateUserDataAsync({{"", "x"}}))); },
         {"UpdateUserData"}, {"error /Client/UpdateUserData: Data keys must not be empty*"}, 1, true},
        {"user data", Condition::Online, [](auto& t) { return IsNone(t.Run(S::UpdateUserDataAsync({{"ActiveBoardId", "board_design_1"}}))); },
         {"UpdateUserData"}, {}, 0, false},
        // UpdateDisplayName: no value to test, so "none" is false throughout
        {"name offline", Condition::Offline, [](auto& t) { t.Run(S::UpdateDisplayName("Ann")); return false; }, {}, {}, 1, false},
        {"name signed out", Condition::SignedOut, [](auto& t) { t.Run(S::UpdateDisplayName("Ann")); return false; }, {}, {}, 1, false},
        {"name empty", Condition::Online, [](auto& t) { t.Run(S::UpdateDisplayName("")); return false; }, {},
         {"error Display name cannot be empty"}, 1, false},
        {"name empty offline", Condition::Offline, [](auto& t) { t.Run(S::UpdateDisplayName("")); return false; }, {}, {}, 1, false},
        {"name refused", Condition::Online, [](auto& t) { t.Run(S::UpdateDisplayName(Name31)); return false; },
         {"UpdateUserTitleDisplayName"}, {"error /Client/UpdateUserTitleDisplayName: DisplayName must be 1 to 30*"}, 1, false},
        {"name", Condition::Online, [](auto& t) { t.Run(S::UpdateDisplayName(Name30)); return false; },
         {"UpdateUserTitleDisplayName"}, {}, 0, false},
        // PurchaseItem
        {"purchase offline", Condition::Offline, [](auto& t) { return IsNone(t.Run(S::PurchaseItem("bomb_0", 50, "CN"))); }, {}, {}, 1, true},
        {"purchase signed out", Condition::SignedOut, [](auto& t) { return IsNone(t.Run(S::PurchaseItem("bomb_0", 50, "CN"))); }, {}, {}, 1, true},
        {"purchase wrong price", Condition::Online, [](auto& t) { return IsNone(t.Run(S::PurchaseItem("bomb_0", 40, "CN"))); },
         {"PurchaseItem"}, {"error /Client/PurchaseItem: *"}, 1, true},
        {"purchase beyond balance", Condition::Online, [](auto& t) { return IsNone(t.Run(S::PurchaseItem("board_design_1", 100, "GM"))); },
         {"PurchaseItem"}, {"error /Client/PurchaseItem: *"}, 1, true},
        {"purchase", Condition::Online, [](auto& t) { return IsNone(t.Run(S::PurchaseItem("bomb_0", 50, "CN"))); },
         {"PurchaseItem"}, {}, 0, false},
        // ConsumeItem: its first line comes before any guard
        {"consume offline", Condition::Offline, [](auto& t) { return IsNone(t.Run(S::ConsumeItem(static_cast<PlayFabApiServiceTest&>(t).m_Bomb, 1))); },
         {}, {"info ConsumeItem: {bomb} 1"}, 1, true},
        {"consume signed out", Condition::SignedOut, [](auto& t) { return IsNone(t.Run(S::ConsumeItem(static_cast<PlayFabApiServiceTest&>(t).m_Bomb, 1))); },
         {}, {"info ConsumeItem: {bomb} 1"}, 1, true},
        {"consume zero", Condition::Online, [](auto& t) { return IsNone(t.Run(S::ConsumeItem(static_cast<PlayFabApiServiceTest&>(t).m_Bomb, 0))); },
         {}, {"info ConsumeItem: {bomb} 0", "error Consume count must be greater than 0"}, 1, true},
        {"consume zero offline", Condition::Offline, [](auto& t) { return IsNone(t.Run(S::ConsumeItem(static_cast<PlayFabApiServiceTest&>(t).m_Bomb, 0))); },
         {}, {"info ConsumeItem: {bomb} 0"}, 1, true},
        {"consume beyond uses", Condition::Online, [](auto& t) { return IsNone(t.Run(S::ConsumeItem(static_cast<PlayFabApiServiceTest&>(t).m_Bomb, 5))); },
         {"ConsumeItem"}, {"info ConsumeItem: {bomb} 5", "error /Client/ConsumeItem: *"}, 1, true},
        {"consume", Condition::Online, [](auto& t) { return IsNone(t.Run(S::ConsumeItem(static_cast<PlayFabApiServiceTest&>(t).m_Bomb, 1))); },
         {"ConsumeItem"}, {"info ConsumeItem: {bomb} 1", "info ConsumeItem: Success"}, 0, false},
        // ExecuteCloudScript
        {"cloud offline", Condition::Offline, [](auto& t) { return IsNone(t.Run(S::ExecuteCloudScript("loadInitialData"))); }, {}, {}, 1, true},
        {"cloud signed out", Condition::SignedOut, [](auto& t) { return IsNone(t.Run(S::ExecuteCloudScript("loadInitialData"))); }, {}, {}, 1, true},
        {"cloud refused", Condition::Online, [](auto& t) { return IsNone(t.Run(S::ExecuteCloudScript(""))); },
         {"ExecuteCloudScript"}, {"error /Client/ExecuteCloudScript: FunctionName must not be empty*"}, 1, true},
        {"cloud", Condition::Online, [](auto& t) { return IsNone(t.Run(S::ExecuteCloudScript("loadInitialData"))); },
         {"ExecuteCloudScript"}, {}, 0, false},
    };
    // Numbers the accounts player-1, player-2 and so on. With a fresh account per case, the money
    // spent or bombs used in one row cannot change what the next row finds.
    int account = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SignInAs("player-" + std::to_string(++account));
        // Looked up before the case's condition is applied, so the lookup does not depend on a
        // login or network that the case takes away.
        m_Bomb = BombInstanceId();
        // Stops here because an empty id would turn the consume rows into a different test and
        // leave a gap where the log line should name the item.
        ASSERT_FALSE(m_Bomb.empty());
        Utils::ForceOffline(c.When == Condition::Offline);
        if (c.When == Condition::SignedOut) PlayFabApiService::ForgetAllCredentials();
        // Lets work left over from the sign-in end first. Clearing the recorder and the counter
        // before that could let a late request or event count against the case.
        Drain();
        m_Proxy->Clear();
        m_SyncFailed = 0;

        // Started after the set-up, so the captured lines belong to the call alone.
        LogCapture capture;
        const bool none = c.Call(*this);
        // The currency calls return before their request is answered. Without this drain the
        // capture would stop too early and the log line, the request and the sync count could be
        // missed.
        Drain();
        const auto lines = capture.Stop();

        EXPECT_EQ(none, c.None);
        EXPECT_EQ(m_SyncFailed, c.SyncFailed);
        EXPECT_EQ(m_Proxy->Operations(), c.Requests);
        // Fatal on purpose: the loop below uses positions from the captured lines to index the
        // expected ones, and a difference in length would read past the end of the shorter list.
        ASSERT_EQ(lines.size(), c.Lines.size()) << capture.Raw();
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(Matches(WithBomb(c.Lines[i], m_Bomb), lines[i].ToString())) << lines[i].ToString();
        // The switch outlives the case, so it is put back before the next account signs in.
        Utils::ForceOffline(false);
    }
}

// The server-side effect of the successful changes, read back from the backend itself.
TEST_F(PlayFabApiServiceTest, SuccessfulChangesReachTheBackend) {
    // The expected totals below start from what a new account gets: 500 CN, no GM and one stock of
    // 4 bombs.
    SignInAs("writer");
    const std::string bomb = BombInstanceId();
    PlayFabApiService::AddPlayerVirtualCurrency("GM", 120);
    PlayFabApiService::SubtractPlayerVirtualCurrency("CN", 500, 30);
    auto stats = Run(PlayFabApiService::UpdatePlayerStatisticsAsync({{"WinStreak", 3}, {"XP", 40}}));
    auto data = Run(PlayFabApiService::UpdateUserDataAsync({{"ActivePieceId", "piece_design_1"}}));
    auto purchase = Run(PlayFabApiService::PurchaseItem("bomb_0", 50, "CN"));
    auto consume = Run(PlayFabApiService::ConsumeItem(bomb, 2));
    // The two currency calls at the top were not awaited. Their requests have to be finished
    // before the balances are read back.
    Drain();
    // Checked together before the results are dereferenced below; a none in one of them would
    // otherwise be undefined behaviour.
    ASSERT_TRUE(stats && data && purchase && consume);
    EXPECT_EQ(m_SyncFailed, 0);

    ASSERT_EQ(purchase->Items.size(), 1u);
    EXPECT_EQ(purchase->Items[0].ItemInstanceId, bomb);  // the one bomb stock, topped up
    // The stock of 4 grows to 5 with the purchase, and consuming 2 of them leaves the 3 checked
    // below. The purchase reply shows the state before the consumption.
    EXPECT_EQ(purchase->Items[0].RemainingUses, 5);
    EXPECT_EQ(purchase->Items[0].UnitPrice, 50u);
    EXPECT_EQ(consume->RemainingUses, 3);
    EXPECT_EQ(Balance("GM"), 120);
    // 500 at the start, less 30 subtracted and 50 for the bomb, gives 420. Both ways of spending
    // have to reach the same balance.
    EXPECT_EQ(Balance("CN"), 500 - 30 - 50);
    // One raw call brings back the user data and the statistics together, without going through
    // the service's own parsing. A missing key makes at() throw, which fails the test.
    auto initial = Backend("ExecuteCloudScript", {{"FunctionName", "loadInitialData"}}).at("data").at("FunctionResult");
    EXPECT_EQ(initial.at("Data").at("ActivePieceId").at("Value"), "piece_design_1");
    // Gathered in a map so that the order in which the backend lists the statistics does not
    // matter, while a missing or additional name still fails the comparison.
    std::map<std::string, int> statistics;
    for (const auto& s : initial.at("Statistics")) statistics[s.at("StatisticName")] = s.at("Value");
    EXPECT_EQ(statistics, (std::map<std::string, int>{{"WinStreak", 3}, {"XP", 40}}));
}

// Reading needs a login only; a service error is reported and raises nothing.
TEST_F(PlayFabApiServiceTest, InventoryReadGuardsOnLoginOnly) {
    SignInAs("reader");
    // The three flags vary independently. The offline row sends and succeeds, because the forced
    // flag is something guards ask about and not a cut connection; the deleted account also sends,
    // but gets none and one error line.
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
        bool Sent, None, ErrorLine;
    } cases[] = {
        {"signed out", [] { PlayFabApiService::ForgetAllCredentials(); }, false, true, false},
        {"offline", [] { Utils::ForceOffline(true); }, true, false, false},
        {"account gone",
         [this] { Backend("ExecuteCloudScript", {{"FunctionName", "deleteAccount"}}); },
         true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Needed in every pass, since the first case drops the login and the last one deletes the
        // account.
        SignInAs("reader");
        // Runs before the recorder and the counter are cleared, so whatever the arrangement itself
        // causes is not counted as the read's doing.
        c.Arrange();
        m_Proxy->Clear();
        m_SyncFailed = 0;
        LogCapture capture;
        auto result = Run(PlayFabApiService::GetPlayerInventoryAsync());
        Drain();
        const auto lines = capture.Stop();
        // Put back ahead of the expectations, because a fatal assertion leaves the function and
        // would skip a later reset.
        Utils::ForceOffline(false);
        EXPECT_EQ(!result, c.None);
        // A read that fails loses no change, so even the reported service error must not raise the
        // sync warning.
        EXPECT_EQ(m_SyncFailed, 0);
        EXPECT_EQ(m_Proxy->Operations().size(), c.Sent ? 1u : 0u);
        ASSERT_EQ(lines.size(), c.ErrorLine ? 1u : 0u) << capture.Raw();
        if (c.ErrorLine) {
            EXPECT_TRUE(Matches("error /Client/GetUserInventory: *", lines[0].ToString()));
        }
        if (result) {
            // Either part of the answer may be absent, so both are confirmed before the balance is
            // looked up.
            ASSERT_TRUE(result->Inventory && result->VirtualCurrency);
            EXPECT_EQ(result->VirtualCurrency->at("CN"), 500);
        }
    }
}

// Sign-in and linking: an empty credential ends at once without a line; a refused one is
// reported and raises nothing else. The device login has no guard at all.
TEST_F(PlayFabApiServiceTest, SignInAndLinkGuardsAndRefusals) {
    using S = PlayFabApiService;
    // The last row separates two causes of failure. It uses a credential made for the provider but
    // no login, and still expects the request to go out: linking checks the credential for
    // emptiness locally and leaves a missing login for the backend to refuse.
    struct Case {
        const char* Name;
        bool SignedIn;
        std::function<bool(BackendClientTest&)> Call;  // true: completed with none / false
        const char* Operation;                          // nullptr: nothing may be sent
    } cases[] = {
        {"facebook empty", false, [](auto& t) { return IsNone(t.Run(S::LoginWithFacebookAsync(""))); }, nullptr},
        {"apple empty", false, [](auto& t) { return IsNone(t.Run(S::LoginWithAppleAsync(""))); }, nullptr},
        {"google empty", false, [](auto& t) { return IsNone(t.Run(S::LoginWithGooglePlayGamesAsync(""))); }, nullptr},
        {"link facebook empty", true, [](auto& t) { return IsNone(t.Run(S::LinkWithFacebookAsync(""))); }, nullptr},
        {"link apple empty", true, [](auto& t) { return !t.Run(S::LinkWithAppleAsync("")); }, nullptr},
        {"link google empty", true, [](auto& t) { return IsNone(t.Run(S::LinkWithGooglePlayGamesAsync(""))); }, nullptr},
        {"facebook forged", false, [](auto& t) { return IsNone(t.Run(S::LoginWithFacebookAsync("forged"))); }, "LoginWithFacebook"},
        {"apple forged", false, [](auto& t) { return IsNone(t.Run(S::LoginWithAppleAsync("forged"))); }, "LoginWithApple"},
        {"google forged", false, [](auto& t) { return IsNone(t.Run(S::LoginWithGooglePlayGamesAsync("forged"))); },
         "LoginWithGooglePlayGamesServices"},
        {"link facebook forged", true, [](auto& t) { return IsNone(t.Run(S::LinkWithFacebookAsync("forged"))); }, "LinkFacebookAccount"},
        {"link apple forged", true, [](auto& t) { return !t.Run(S::LinkWithAppleAsync("forged")); }, "LinkApple"},
        {"link google forged", true, [](auto& t) { return IsNone(t.Run(S::LinkWithGooglePlayGamesAsync("forged"))); },
         "LinkGooglePlayGamesServicesAccount"},
        {"link signed out", false, [](auto& t) { return IsNone(t.Run(S::LinkWithFacebookAsync(t.ProviderCredential("facebook", "x")))); },
         "LinkFacebookAccount"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The link rows can share one account because their links are all refused or not sent, so
        // no row leaves a linked identity behind for the next.
        if (c.SignedIn)
            SignInAs("linker");
        else
            PlayFabApiService::ForgetAllCredentials();
        m_Proxy->Clear();
        m_SyncFailed = 0;
        LogCapture capture;
        EXPECT_TRUE(c.Call(*this));
        Drain();
        const auto lines = capture.Stop();
        EXPECT_EQ(m_SyncFailed, 0);
        if (!c.Operation) {
            EXPECT_TRUE(m_Proxy->Operations().empty());
            EXPECT_TRUE(lines.empty()) << capture.Raw();
        } else {
            // The whole list is compared, so a retry or a follow-up request after the refusal
            // would fail the case.
            EXPECT_EQ(m_Proxy->Operations(), std::vector<std::string>{c.Operation});
            ASSERT_EQ(lines.size(), 1u) << capture.Raw();
            EXPECT_TRUE(Matches(std::string("error /Client/") + c.Operation + ": *", lines[0].ToString()));
        }
        // For the link rows this also shows that a refused link keeps the existing session.
        EXPECT_EQ(PlayFabApiService::IsClientLoggedIn(), c.SignedIn);  // a refused login changes nothing
    }
}

// Logs in twice from the same device. The first login creates the account and the second must find
// it again, together with the name set in between, which shows that the device id alone identifies
// the player.
TEST_F(PlayFabApiServiceTest, DeviceLoginSendsTheDeviceAndAsksForTheAccountBlockOnly) {
    Utils::ForceOffline(true);  // no guard: the request goes out whatever the network says
    auto first = Run(PlayFabApiService::LoginWithDeviceIDAsync());
    Utils::ForceOffline(false);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->NewlyCreated);
    EXPECT_FALSE(first->PlayFabId.empty());
    EXPECT_TRUE(PlayFabApiService::IsClientLoggedIn());
    // The nested blocks are optional. They have to be present here because the request asks for
    // the account block.
    ASSERT_TRUE(first->InfoResultPayload && first->InfoResultPayload->AccountInfo &&
                first->InfoResultPayload->AccountInfo->TitleInfo);

    // Taken before the rename and the second login, so the list holds the first login alone. It is
    // a copy, and the body reference below points into it.
    auto requests = m_Proxy->Requests();
    ASSERT_EQ(requests.size(), 1u);
    const json& body = requests[0].Body;
    // No session exists yet, so there is no ticket to send.
    EXPECT_FALSE(requests[0].HasTicket);
    EXPECT_EQ(body.at("AndroidDeviceId"), Utils::GetDeviceId());
    EXPECT_EQ(body.at("AndroidDevice"), Platform::DeviceInfo::DeviceModel());
    EXPECT_EQ(body.at("OS"), Platform::DeviceInfo::OperatingSystem());
    EXPECT_EQ(body.at("CreateAccount"), true);
    EXPECT_EQ(body.at("TitleId"), "KESTRUNE");
    // The comparison itself yields the expected value: true for GetUserAccountInfo and false for
    // each other flag in the block. A further block switched on in the request would fail under
    // its own name.
    for (const auto& [flag, value] : body.at("InfoRequestParameters").items())
        EXPECT_EQ(value, flag == "GetUserAccountInfo") << flag;

    // The name set on the account comes back with the next login.
    Run(PlayFabApiService::UpdateDisplayName("Ünïcødé"));
    auto again = Run(PlayFabApiService::LoginWithDeviceIDAsync());
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->NewlyCreated);
    EXPECT_EQ(again->PlayFabId, first->PlayFabId);
    // The accented letters take more than one byte each in UTF-8, so this also checks that the
    // encoding survives the way to the backend and back.
    EXPECT_EQ(again->InfoResultPayload->AccountInfo->TitleInfo->DisplayName, "Ünïcødé");

    PlayFabApiService::ForgetAllCredentials();
    EXPECT_FALSE(PlayFabApiService::IsClientLoggedIn());
}

// The request fields of the changing operations and the links, as the backend receives them.
TEST_F(PlayFabApiServiceTest, RequestFields) {
    SignInAs("fields");
    const std::string bomb = BombInstanceId();
    // Cleared after the sign-in and the bomb lookup, so that positions 0 to 5 in the recorder
    // correspond to the six calls below in their order. A call added in between shifts the indices
    // used further down.
    m_Proxy->Clear();
    Run(PlayFabApiService::UpdatePlayerStatisticsAsync({{"TotalGames", 4}, {"GameWins", 2}, {"XP", 9}}));
    Run(PlayFabApiService::PurchaseItem("bomb_0", 50, "CN"));
    Run(PlayFabApiService::ConsumeItem(bomb, 1));
    Run(PlayFabApiService::ExecuteCloudScript("loadInitialData", json{{"probe", 1}}));
    auto linked = Run(PlayFabApiService::LinkWithFacebookAsync(ProviderCredential("facebook", "fields-fb")));
    EXPECT_TRUE(Run(PlayFabApiService::LinkWithAppleAsync(ProviderCredential("apple", "fields-apple"))));
    Drain();
    EXPECT_TRUE(linked);

    const auto requests = m_Proxy->Requests();
    // Fatal, since the checks below index the list directly.
    ASSERT_EQ(requests.size(), 6u);
    for (const auto& r : requests) EXPECT_TRUE(r.HasTicket) << r.Operation;
    // The whole body is compared, so an additional field fails as well. JSON arrays are ordered,
    // which means the statistics must leave in the order the caller gave them.
    EXPECT_EQ(requests[0].Body, json::parse(R"({"Statistics":[{"StatisticName":"TotalGames","Value":4},
        {"StatisticName":"GameWins","Value":2},{"StatisticName":"XP","Value":9}]})"));
    EXPECT_EQ(requests[1].Body, json::parse(R"({"ItemId":"bomb_0","VirtualCurrency":"CN","Price":50})"));
    // Assembled here rather than parsed from text because the instance id is known just at run
    // time.
    EXPECT_EQ(requests[2].Body, (json{{"ItemInstanceId", bomb}, {"ConsumeCount", 1}}));
    EXPECT_EQ(requests[3].Body, json::parse(R"({"FunctionName":"loadInitialData","FunctionParameter":{"probe":1}})"));
    // The link bodies are checked for this field alone, so their other fields may change without
    // failing here.
    EXPECT_EQ(requests[4].Body.at("ForceLink"), true);
    EXPECT_EQ(requests[5].Body.at("ForceLink"), true);
}

// Replies that are not the backend's usual ones: each is one clear error report, a lost write,
// and nothing that escapes into the frame loop.
TEST_F(PlayFabApiServiceTest, OddRepliesAreReportedAsServiceErrors) {
    // Three of the replies carry HTTP 200, so the status cannot decide success by itself; the body
    // has to be read and checked. In the last row the message comes first, then the error name,
    // its number and the HTTP status in brackets, and the detail follows on a line of its own as
    // "Retry: in 5 s".
    struct Case {
        const char* Name;
        RecordingProxy::Reply Reply;
        const char* Expected;  // prefix of the error line
    } cases[] = {
        {"not JSON", {200, "<html>ok</html>"}, "error /Client/PurchaseItem: The backend's reply could not be read: not a JSON object"},
        {"no data", {200, R"({"code":200,"status":"OK"})"}, "error /Client/PurchaseItem: The backend's reply could not be read: it has no data object"},
        {"wrong shape", {200, R"({"code":200,"status":"OK","data":{"Items":[{"RemainingUses":"many"}]}})"},
         "error /Client/PurchaseItem: The backend's answer could not be read: Items[0].RemainingUses must be a whole number"},
        {"gateway page", {502, "Bad Gateway"}, "error /Client/PurchaseItem: The backend's reply could not be read: HTTP 502"},
        {"error object", {503, R"({"code":503,"status":"ServiceUnavailable","error":"ServiceUnavailable","errorCode":1123,"errorMessage":"Try later","errorDetails":{"Retry":["in 5 s"]}})"},
         "error /Client/PurchaseItem: Try later (ServiceUnavailable 1123, HTTP 503 ServiceUnavailable)\nRetry: in 5 s"},
    };
    SignInAs("odd");
    std::vector<std::string> unexpected;
    // Collects whatever gets past the service into the engine. The list has to stay empty over all
    // the table's cases, which is checked once after the loop.
    m_Runner->GetEngine().OnUncaughtError = [&](const std::string& e) { unexpected.push_back(e); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // From here the proxy answers PurchaseItem itself and the backend does not see the
        // purchase.
        m_Proxy->Inject("PurchaseItem", c.Reply);
        m_SyncFailed = 0;
        LogCapture capture;
        auto result = Run(PlayFabApiService::PurchaseItem("bomb_0", 50, "CN"));
        Drain();
        const auto lines = capture.Stop();
        EXPECT_FALSE(result);
        EXPECT_EQ(m_SyncFailed, 1);
        ASSERT_EQ(lines.size(), 1u) << capture.Raw();
        // The star turns the expected text into a prefix, so a line may carry further detail after
        // it.
        EXPECT_TRUE(Matches(std::string(c.Expected) + "*", lines[0].ToString())) << lines[0].ToString();
    }
    m_Proxy->StopInjecting();
    EXPECT_EQ(Balance("CN"), 500);  // none of the purchases reached the backend
    EXPECT_TRUE(unexpected.empty());

    // Nothing listens at all.
    BackendConfig::Configure("http://127.0.0.1:" + std::to_string(ClosedPort()), "KESTRUNE");
    // The address set above points at a closed port. The failure is therefore a transport error
    // without an HTTP reply, and the proxy takes no part in it.
    m_SyncFailed = 0;
    LogCapture capture;
    auto result = Run(PlayFabApiService::UpdateUserDataAsync({{"ActiveDiceId", "dice_design_1"}}));
    Drain();
    const auto lines = capture.Stop();
    EXPECT_FALSE(result);
    EXPECT_EQ(m_SyncFailed, 1);
    ASSERT_EQ(lines.size(), 1u) << capture.Raw();
    // What follows the colon comes from the network layer and is left open.
    EXPECT_TRUE(Matches("error /Client/UpdateUserData: The backend could not be reached: *", lines[0].ToString()));
}

// The session ticket goes out in its header and nowhere else: not in a log line, not in an
// error report, not in the crash reports, not in a request body.
TEST_F(PlayFabApiServiceTest, SessionTicketIsNeverLogged) {
    // Started before the sign-in, because the login reply is where the ticket first arrives.
    LogCapture capture;
    auto login = SignInAs("secretive");
    // The calls are picked to produce reports along different paths: a refusal by the local amount
    // check, an overdraft that passes the local check with 9999 against 9000 and fails at the
    // backend, a wrong price, and a complete data load.
    PlayFabApiService::AddPlayerVirtualCurrency("CN", 0);
    PlayFabApiService::SubtractPlayerVirtualCurrency("CN", 9999, 9000);
    Run(PlayFabApiService::PurchaseItem("bomb_0", 1, "CN"));
    Run(PlayFabManager::LoadData());
    Drain();
    capture.Stop();
    // Searching for an empty text succeeds at position 0, so an empty ticket would fail the checks
    // below for a misleading reason.
    ASSERT_FALSE(login.SessionTicket.empty());
    EXPECT_EQ(capture.Raw().find(login.SessionTicket), std::string::npos);
    std::ifstream crashes(m_Dir / "crashes.jsonl");
    std::stringstream all;
    all << crashes.rdbuf();
    // The crash file must hold something; with a missing or empty file the search below would pass
    // without having looked at a report.
    EXPECT_FALSE(all.str().empty());
    EXPECT_EQ(all.str().find(login.SessionTicket), std::string::npos);
    // Dumping the body to text searches all its fields at once, nested ones included.
    for (const auto& r : m_Proxy->Requests()) EXPECT_EQ(r.Body.dump().find(login.SessionTicket), std::string::npos);
}

}  // namespace
}  // namespace Kestrune::PlayFab::Testing
