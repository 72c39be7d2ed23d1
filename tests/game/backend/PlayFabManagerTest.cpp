/*
 * Checks how PlayFabManager carries data between the backend and the local SaveData record. A load
 * runs the loadInitialData cloud function, asks for the inventory separately if the answer lists
 * no items, copies balances, bombs and statistics into the record, saves it and announces the
 * load; the other tests cover the name, statistics, wallet, push and account deletion calls. Load
 * tests sign in and usually overwrite the local record with recognisable values first, so that a
 * copied value can be told from one left alone. The record, the manager's flags and its cached
 * answers are shared by the whole process, so tests set the values they depend on. Two derived
 * fixtures change the title data that the backend starts with.
 */
#include <gtest/gtest.h>

#include "BackendClientFixture.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/common/Constants.h"
#include "server/TitleData.h"

namespace Kestrune::PlayFab::Testing {
namespace {

// The items of the title catalogue the local backend ships with.
size_t ShippedCatalogSize() {
    // Counted from the title file itself, so adding an item to the catalogue does not break the
    // tests that compare the cached size.
    std::ifstream in(std::filesystem::path(KESTRUNE_TEST_SOURCE_DIR) / "assets" / "server" / "title.json");
    return nlohmann::json::parse(in).at("Catalog").size();
}

using DataPersistence::SaveData;
using nlohmann::json;

// Finds the first bomb entry of the live local inventory, or null if there is none. The pointer
// leads into that list, so callers fetch it again after a load instead of keeping it.
const Inventory::InventoryItem* BombRecord() {
    for (const auto& item : SaveData::State().Inventory)
        if (item.Class == Constants::ItemClassBomb) return &item;
    return nullptr;
}

// Counts the load announcements on top of the shared backend fixture and supplies the two helpers
// that make local changes and saved values visible.
class PlayFabManagerTest : public BackendClientTest {
public:
    void SetUp() override {
        BackendClientTest::SetUp();
        // The handler writes to this fixture, so the subscription lasts from the end of the base
        // set-up until just before the base teardown.
        m_Loaded = PlayFabManager::OnDataLoaded().Subscribe([this] { ++m_LoadedEvents; });
    }
    void TearDown() override {
        // Goes first, so an announcement raised while the base class shuts down cannot reach the
        // counter.
        m_Loaded.Unsubscribe();
        BackendClientTest::TearDown();
    }

    // Local values that differ from everything the backend holds, so each copied value shows.
    void ScribbleLocalState() {
        // Works on the live record. A new account holds 500 coins, no gems and 4 bombs at 50; the
        // values here are 10, 3, and 9 bombs at 1, so a value that was not copied stands out.
        auto& s = SaveData::State();
        s.Currency = {10, 3};
        s.Player.XP = 7;
        s.Player.WinStreak = 9;
        s.Player.TotalGames = 1;
        // Changes bomb entries that exist already and adds none. The comma makes both assignments
        // one statement, so both depend on the condition.
        for (auto& item : s.Inventory)
            if (item.Class == Constants::ItemClassBomb) item.Count = 9, item.Cost = 1;
    }

    // The record as a new process would read it from disk.
    DataPersistence::GameState StoredState() {
        // Loading overwrites the live record, so it is set aside here and put back before
        // returning. Checks made after this call still see the state the test had.
        auto current = SaveData::State();
        // The old stores are released in a step of their own. In a single assignment the new ones
        // would be opened on the same directory while the old ones were still held.
        m_Stores = {};
        m_Stores = DataPersistence::DataFolder::OpenStores(m_Dir);
        SaveData::LoadLocal();
        auto stored = SaveData::State();
        SaveData::State() = current;
        return stored;
    }

    Engine::Subscription m_Loaded;
    // Counts since the set-up, or since a test last put it back to 0. An exact count shows an
    // announcement made twice as well as one left out.
    int m_LoadedEvents = 0;
};

// The cloud answer holds items: nothing more is asked, and balances, bombs and statistics come
// from that answer; the record is written and the load announced once.
TEST_F(PlayFabManagerTest, LoadWithItemsInTheAnswerAppliesItAndAsksNothingMore) {
    SignInAs("loader");
    // This and the next two writes go to the backend directly, so the local record learns of them
    // through the load alone.
    Backend("AddUserVirtualCurrency", {{"VirtualCurrency", "GM"}, {"Amount", 70}});
    Backend("UpdatePlayerStatistics", {{"Statistics", json::array({{{"StatisticName", "XP"}, {"Value", 50}},
                                                                   {{"StatisticName", "WinStreak"}, {"Value", 3}},
                                                                   {{"StatisticName", "TotalGames"}, {"Value", 12}},
                                                                   {{"StatisticName", "Unknown"}, {"Value", 4}}})}});
    Backend("UpdateUserData", {{"Data", {{"ActiveBoardId", "board_design_1"}}}});
    ScribbleLocalState();
    // Removes the traffic of the sign-in and the preparation, leaving the load's own requests to
    // be compared.
    m_Proxy->Clear();

    LogCapture capture;
    auto model = Run(PlayFabManager::LoadData());
    // Saving the record logs lines too; they are filtered out so that the one line left is the
    // load's own.
    const auto lines = WithoutSaveLines(capture.Stop());

    ASSERT_TRUE(model);
    EXPECT_EQ(m_Proxy->Operations(), std::vector<std::string>{"ExecuteCloudScript"});
    // Comparing the whole body also shows that no FunctionParameter field is sent when the
    // function is called without an argument.
    EXPECT_EQ(m_Proxy->Requests()[0].Body, json::parse(R"({"FunctionName":"loadInitialData"})"));
    const auto& s = SaveData::State();
    EXPECT_EQ(s.Currency.Coins, 500);
    EXPECT_EQ(s.Currency.Gems, 70);
    EXPECT_EQ(s.Player.XP, 7);          // "XP" is never read back
    EXPECT_EQ(s.Player.WinStreak, 3);
    EXPECT_EQ(s.Player.TotalGames, 12);
    ASSERT_NE(BombRecord(), nullptr);
    // The backend's 4 bombs at 50 replace the local 9 at 1.
    EXPECT_EQ(BombRecord()->Count, 4);
    EXPECT_EQ(BombRecord()->Cost, 50);

    EXPECT_TRUE(PlayFabManager::IsDataLoaded());
    EXPECT_FALSE(PlayFabManager::IsDataLoading());
    EXPECT_EQ(m_LoadedEvents, 1);
    EXPECT_EQ(PlayFabManager::Catalog().size(), ShippedCatalogSize());
    ASSERT_TRUE(PlayFabManager::UserData());
    EXPECT_EQ(PlayFabManager::UserData()->at("ActiveBoardId").Value, "board_design_1");
    ASSERT_TRUE(PlayFabManager::PlayerStatistics());
    // The cached answer keeps all four statistics, including the XP value of 50 that the local
    // record did not take over.
    EXPECT_EQ(PlayFabManager::PlayerStatistics()->size(), 4u);
    ASSERT_TRUE(PlayFabManager::InventoryResult() && PlayFabManager::InventoryResult()->Inventory);
    // One stock entry holds all the bombs, hence a size of 1 here beside a count of 4 above.
    EXPECT_EQ(PlayFabManager::InventoryResult()->Inventory->size(), 1u);

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("info Initial data loaded: {", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("\"WinStreak\""), std::string::npos);

    // Memory would show these values even if nothing had been saved. Reading the stores again
    // proves the write, since 3 gems and a streak of 9 stood there locally before the load.
    const auto stored = StoredState();
    EXPECT_EQ(stored.Currency.Gems, 70);
    EXPECT_EQ(stored.Player.WinStreak, 3);
}

// A title that gives a new account nothing: the cloud answer's item list is empty.
class NoStartingItemsTest : public PlayFabManagerTest {
public:
    // Starts from the shipped title and takes out the starting items alone, so the catalogue and
    // the currencies stay as they are for the other tests.
    std::optional<json> TitleJson() const override {
        json title = json::parse(std::ifstream(Server::TitleData::DefaultFile()));
        title.erase("StartingInventory");
        return title;
    }
};

// An account that owns nothing yet: exactly one inventory request follows, and its balances
// (not the cloud answer's) are used. No bomb item anywhere gives 0 bombs at 50.
TEST_F(NoStartingItemsTest, EmptyItemListAsksTheInventoryOnce) {
    SignInAs("empty");
    // Confirms that the changed title took effect; with a bomb in the account the load would not
    // take the path under test.
    ASSERT_TRUE(BombInstanceId().empty());
    ScribbleLocalState();
    // The inventory request answers with balances the cloud answer does not have.
    m_Proxy->Inject("GetUserInventory",
                    {200, R"({"code":200,"status":"OK","data":{"Inventory":[],"VirtualCurrency":{"CN":777,"GM":12}}})"});
    // Empties the list of recorded requests; the injected reply stays in force and answers the
    // load below.
    m_Proxy->Clear();

    auto model = Run(PlayFabManager::LoadData());
    ASSERT_TRUE(model);
    // The order is part of the check: the inventory can be asked for just after the cloud answer
    // has turned out to hold no items.
    EXPECT_EQ(m_Proxy->Operations(), (std::vector<std::string>{"ExecuteCloudScript", "GetUserInventory"}));
    // 777 can come from the injected inventory reply alone. A 10 would be the old local value.
    EXPECT_EQ(SaveData::State().Currency.Coins, 777);
    EXPECT_EQ(SaveData::State().Currency.Gems, 12);
    ASSERT_NE(BombRecord(), nullptr);
    // The record is kept and set to 0 rather than removed, so the 9 local bombs are gone while the
    // entry remains.
    EXPECT_EQ(BombRecord()->Count, 0);
    EXPECT_EQ(BombRecord()->Cost, 50);
    EXPECT_TRUE(PlayFabManager::IsDataLoaded());
    EXPECT_EQ(m_LoadedEvents, 1);
}

// The same, but the inventory request fails: the load ends with none after the reports, and
// nothing is announced.
TEST_F(NoStartingItemsTest, EmptyItemListAndAFailedInventoryRequestEndTheLoad) {
    SignInAs("empty-failing");
    ASSERT_TRUE(BombInstanceId().empty());
    ScribbleLocalState();
    m_Proxy->Inject("GetUserInventory", {503, R"({"code":503,"status":"ServiceUnavailable","error":"ServiceUnavailable",
        "errorCode":1123,"errorMessage":"Try later"})"});

    LogCapture capture;
    auto model = Run(PlayFabManager::LoadData());
    Drain();
    const auto lines = WithoutSaveLines(capture.Stop());

    EXPECT_FALSE(model);
    // The three lines tell the load's course in order: the cloud answer arrived, the inventory
    // request was refused, and the load as a whole gave up. The service error and the failed load
    // are reported separately.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("info Initial data loaded: ", 0), 0u);
    EXPECT_EQ(lines[1], "error /Client/GetUserInventory: Try later (ServiceUnavailable 1123, HTTP 503 ServiceUnavailable)");
    EXPECT_EQ(lines[2].rfind("exception Kestrune.Exception: Cloud data load failed: ", 0), 0u) << lines[2];
    EXPECT_FALSE(PlayFabManager::IsDataLoaded());
    // The loading flag has to come down on the failure path as well, not just after a successful
    // load.
    EXPECT_FALSE(PlayFabManager::IsDataLoading());
    EXPECT_EQ(m_LoadedEvents, 0);
    EXPECT_EQ(SaveData::State().Currency.Coins, 10);  // nothing copied
    EXPECT_EQ(m_SyncFailed, 0);                       // a read failing is not a lost write
}

// Signed out, offline: none at once and nothing else changes; offline also raises the
// sync-failed notification because the cloud function could not be sent.
TEST_F(PlayFabManagerTest, LoadWithoutLoginOrNetwork) {
    // A successful load comes first. It raises the loaded flag and fills the catalogue cache, so
    // the cases below can show that a failed load lowers the first and leaves the second.
    SignInAs("away");
    ASSERT_TRUE(Run(PlayFabManager::LoadData()));
    ASSERT_TRUE(PlayFabManager::IsDataLoaded());
    struct Case {
        const char* Name;
        bool Offline;
        int SyncFailed;
    } cases[] = {{"signed out", false, 0}, {"offline", true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The signed-out case drops the login, so the offline case needs a new one to meet the
        // network guard and not the login guard.
        SignInAs("away");
        if (c.Offline)
            Utils::ForceOffline(true);
        else
            PlayFabApiService::ForgetAllCredentials();
        ScribbleLocalState();
        // A full copy, compared as a whole afterwards, so a change to a field that the test does
        // not name is noticed too.
        const auto before = SaveData::State();
        m_Proxy->Clear();
        m_SyncFailed = 0;
        auto model = Run(PlayFabManager::LoadData());
        // Put back before the expectations; nothing after the load depends on being offline.
        Utils::ForceOffline(false);
        EXPECT_FALSE(model);
        EXPECT_FALSE(PlayFabManager::IsDataLoaded());
        EXPECT_TRUE(m_Proxy->Operations().empty());
        EXPECT_EQ(m_SyncFailed, c.SyncFailed);
        EXPECT_EQ(SaveData::State(), before);
        EXPECT_EQ(PlayFabManager::Catalog().size(), ShippedCatalogSize());  // the cache of the last load stays
    }
    // The counter is not reset in the loop, so the 1 belongs to the load before it and neither
    // case added to it.
    EXPECT_EQ(m_LoadedEvents, 1);
}

// Cloud answers of every odd shape: the ones that cannot be applied end the load with an
// exception report and leave the load flags down; property names match without regard to case.
TEST_F(PlayFabManagerTest, CloudAnswerShapes) {
    // Local coins are 10 before each case, so a 10 in the last column means that no balance was
    // copied. A null result ends the load quietly with none, whereas an answer that has content
    // but lacks the inventory or balances, or has the wrong type, also gives an exception report.
    struct Case {
        const char* Name;
        const char* FunctionResult;  // JSON text of the function result
        bool Loaded;
        bool ExceptionReported;
        int Coins;  // local coins afterwards
    } cases[] = {
        {"null result", "null", false, false, 10},
        {"lower-case names",
         R"({"inventory":{"inventory":[{"itemclass":"Bomb","remaininguses":6,"unitprice":55,"iteminstanceid":"X"}],
             "virtualcurrency":{"CN":321}},"statistics":[{"statisticname":"WinStreak","value":2}],"catalog":null,"data":{}})",
         true, false, 321},
        {"later statistic wins",
         R"({"Inventory":{"Inventory":[{"ItemClass":"Bomb","RemainingUses":1}],"VirtualCurrency":{"CN":5}},
             "Statistics":[{"StatisticName":"WinStreak","Value":1},{"StatisticName":"WinStreak","Value":8}]})",
         true, false, 5},
        {"no inventory", R"({"Statistics":[]})", false, true, 10},
        {"no balances", R"({"Inventory":{"Inventory":[{"ItemClass":"Bomb","RemainingUses":1}]}})", false, true, 10},
        {"wrong type", R"({"Inventory":{"Inventory":"many","VirtualCurrency":{}}})", false, true, 10},
        {"not an object", "[1,2]", false, true, 10},
    };
    SignInAs("shapes");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Repeated for each case, because the two rows that load successfully leave their own
        // balances behind.
        ScribbleLocalState();
        m_LoadedEvents = 0;
        // The reply around the function result has the usual form. Just the result inside is odd,
        // so the service accepts the reply and the manager is the one to judge the content.
        const json reply = {{"code", 200},
                            {"status", "OK"},
                            {"data", {{"FunctionName", "loadInitialData"}, {"FunctionResult", json::parse(c.FunctionResult)}}}};
        m_Proxy->Inject("ExecuteCloudScript", {200, reply.dump()});
        LogCapture capture;
        auto model = Run(PlayFabManager::LoadData());
        Drain();
        const auto lines = WithoutSaveLines(capture.Stop());
        EXPECT_EQ(model.has_value(), c.Loaded);
        // The flag is not reset by the test. The last four rows follow two successful loads, so
        // finding it down there shows that an unsuccessful load lowers it.
        EXPECT_EQ(PlayFabManager::IsDataLoaded(), c.Loaded);
        EXPECT_FALSE(PlayFabManager::IsDataLoading());
        EXPECT_EQ(m_LoadedEvents, c.Loaded ? 1 : 0);
        EXPECT_EQ(SaveData::State().Currency.Coins, c.Coins);
        // Looks at the last line because the load reports its own failure after the lines that led
        // to it. The emptiness check guards back(), which needs at least one line.
        const bool reported = !lines.empty() && lines.back().rfind("exception ", 0) == 0;
        EXPECT_EQ(reported, c.ExceptionReported) << capture.Raw();
    }
    // The last applied answers, read through their odd names.
    m_Proxy->StopInjecting();
    // Index 1 is the lower-case row; reordering the table would break the checks below.
    const json lower = json::parse(cases[1].FunctionResult);
    // Parsed directly, because a load copies a few values into the local record and would not show
    // how the remaining fields were read.
    auto model = PlayFabInitialDataModel::FromJsonText(lower.dump());
    ASSERT_TRUE(model && model->Inventory && model->Inventory->Inventory);
    const auto& bomb = model->Inventory->Inventory->at(0);
    EXPECT_EQ(bomb.ItemClass, "Bomb");
    EXPECT_EQ(bomb.RemainingUses, 6);
    EXPECT_EQ(bomb.UnitPrice, 55u);
    EXPECT_EQ(bomb.ItemInstanceId, "X");
    EXPECT_EQ(model->Statistics->at(0).StatisticName, "WinStreak");
    // A null in the answer reads as absent, while the empty object in the next check reads as
    // present with no entries.
    EXPECT_FALSE(model->Catalog.has_value());
    EXPECT_TRUE(model->Data && model->Data->empty());
}

// A title without gems: the backend has no "GM" balance and local gems become 0.
class NoGemsTitleTest : public PlayFabManagerTest {
public:
    // Gives the whole title in place of the shipped one, with CN as its sole currency. The four
    // starting bombs keep the item list from being empty, so the load takes its balances from the
    // cloud answer and sends no inventory request.
    std::optional<json> TitleJson() const override {
        return json::parse(R"({"TitleId":"KESTRUNE","CatalogVersion":"main",
            "VirtualCurrencies":{"CN":{"DisplayName":"Coins","InitialDeposit":500}},
            "Catalog":[{"ItemId":"bomb_0","ItemClass":"Bomb","VirtualCurrencyPrices":{"CN":50},"Consumable":{"UsageCount":1}}],
            "StartingInventory":[{"ItemId":"bomb_0","RemainingUses":4}]})");
    }
};

TEST_F(NoGemsTitleTest, NoGemBalanceGivesNoGems) {
    SignInAs("gemless");
    ScribbleLocalState();
    // Starts well above zero, so the 0 checked below has to come from the load. A currency missing
    // from the answer counts as 0 and does not keep the local value.
    SaveData::State().Currency.Gems = 40;
    ASSERT_TRUE(Run(PlayFabManager::LoadData()));
    EXPECT_EQ(SaveData::State().Currency.Gems, 0);
    EXPECT_EQ(SaveData::State().Currency.Coins, 500);
}

// The load belongs to nobody: a screen that starts it and goes away does not cut it short.
class Starter : public Engine::Component {};

// Starts the load as a routine of a component, lets one frame pass so that it is under way, and
// destroys the component's object. The load must still finish and announce itself once.
TEST_F(PlayFabManagerTest, LoadOutlivesTheScreenThatStartedIt) {
    SignInAs("leaver");
    // The component goes away with its game object, so this pointer must not be used after the
    // destroy below.
    auto* screen = Engine::GameObject::Create("splash")->AddComponent<Starter>();
    auto owned = Engine::StartRoutine(screen, PlayFabManager::LoadData());
    m_Runner->Step();
    Engine::GameObject::Destroy(&screen->GetGameObject());
    // The routine that started the load is gone and cannot be waited for, so the test steps frames
    // until the flag goes up.
    ASSERT_TRUE(StepUntil([] { return PlayFabManager::IsDataLoaded(); }));
    // The starter's handle ends as cancelled although the load completed, which shows that the two
    // have separate lifetimes.
    EXPECT_TRUE(owned.WasCancelled());
    EXPECT_FALSE(PlayFabManager::IsDataLoading());
    EXPECT_EQ(m_LoadedEvents, 1);
}

// Display names of 30 characters are sent, of 31 are not (and that is no lost write); an empty
// local name sends the default name.
TEST_F(PlayFabManagerTest, UpdateNameSendsNamesOfAtMostThirtyCharacters) {
    std::string wide30;
    for (int i = 0; i < 30; ++i) wide30 += "ü";  // 60 bytes, 30 characters
    // The wide rows show that characters are counted and not bytes: 30 letters of 2 bytes are 60
    // bytes and still go out, while the 31st letter stops the name. No value in Sent means that no
    // request may leave.
    struct Case {
        const char* Name;
        std::string Local;
        std::optional<std::string> Sent;
    } cases[] = {
        {"30", std::string(30, 'a'), std::string(30, 'a')},
        {"31", std::string(31, 'a'), std::nullopt},
        {"30 wide", wide30, wide30},
        {"31 wide", wide30 + "ü", std::nullopt},
        {"empty", "", Constants::DefaultPlayerName()},
    };
    SignInAs("namer");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // UpdateName takes no argument and reads the name from the local record, so this is the
        // input of the case.
        SaveData::State().Player.Name = c.Local;
        m_Proxy->Clear();
        m_SyncFailed = 0;
        LogCapture capture;
        Run(PlayFabManager::UpdateName());
        Drain();
        const auto lines = capture.Stop();
        // Holds for the names that are too long as well: they are skipped without a log line, so
        // the backend never gets to refuse them.
        EXPECT_TRUE(lines.empty()) << capture.Raw();
        EXPECT_EQ(m_SyncFailed, 0);
        const auto requests = m_Proxy->Requests();
        if (!c.Sent) {
            EXPECT_TRUE(requests.empty());
            continue;
        }
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].Operation, "UpdateUserTitleDisplayName");
        EXPECT_EQ(requests[0].Body, (json{{"DisplayName", *c.Sent}}));
    }
}

// Gives the nine statistics the values 1 to 9, so a swapped pair or a changed order shows up as a
// mismatch.
TEST_F(PlayFabManagerTest, StatisticsGoOutInTheirOrder) {
    SignInAs("stats");
    auto& p = SaveData::State().Player;
    p.TotalEarnings = 1, p.TotalGames = 2, p.GameWins = 3, p.Player2Wins = 4, p.Player3Wins = 5, p.Player4Wins = 6,
    p.PawnCaptures = 7, p.WinStreak = 8, p.XP = 9;
    m_Proxy->Clear();
    EXPECT_TRUE(Run(PlayFabManager::UpdateStats()));
    ASSERT_EQ(m_Proxy->Requests().size(), 1u);
    json expected = json::array();
    // Counts along with the names below, so TotalEarnings expects 1, WinStreak 8 and XP 9. Both
    // the order of the names and the pairing with the values are compared, because JSON arrays are
    // ordered.
    int value = 1;
    for (const char* name : {"TotalEarnings", "TotalGames", "GameWins", "Player2Wins", "Player3Wins", "Player4Wins",
                             "PawnCaptures", "WinStreak", "XP"})
        expected.push_back({{"StatisticName", name}, {"Value", value++}});
    EXPECT_EQ(m_Proxy->Requests()[0].Body.at("Statistics"), expected);
}

// The wallet's calls: what is sent, what is only logged, and what raises the sync warning.
TEST_F(PlayFabManagerTest, WalletCalls) {
    // The limits refer to the 60 coins and 2 gems set before each case: 100 coins and 5 gems are
    // too much, 50 coins are not. Amounts of zero or less are dropped here without a line or a
    // warning, although the service below reports them as errors when called directly.
    struct Case {
        const char* Name;
        std::function<void()> Call;
        std::vector<std::string> Requests;
        std::vector<std::string> Lines;
        int SyncFailed;
    } cases[] = {
        {"use more coins than held", [] { PlayFabManager::UseCoins(100); }, {},
         {"info Player does not have enough coins to use 100"}, 0},
        {"use more gems than held", [] { PlayFabManager::UseGems(5); }, {},
         {"info Player does not have enough gems to use 5"}, 0},
        {"use coins", [] { PlayFabManager::UseCoins(50); }, {"SubtractUserVirtualCurrency"},
         {"info Subtracted 50 VC from player"}, 0},
        {"use nothing", [] { PlayFabManager::UseCoins(0); }, {}, {}, 0},
        {"add coins", [] { PlayFabManager::AddCoins(40); }, {"AddUserVirtualCurrency"}, {"info Added 40 VC to player"}, 0},
        {"add gems", [] { PlayFabManager::AddGems(3); }, {"AddUserVirtualCurrency"}, {"info Added 3 VC to player"}, 0},
        {"add nothing", [] { PlayFabManager::AddGems(-3); }, {}, {}, 0},
        {"add coins offline",
         [] {
             // The offline state lasts just for the call and ends before the drain. Nothing is
             // sent even so, because the decision falls while AddCoins runs.
             Utils::ForceOffline(true);
             PlayFabManager::AddCoins(40);
             Utils::ForceOffline(false);
         },
         {}, {}, 1},
    };
    SignInAs("wallet");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Keeps the limit checks the same in each case, whatever ran before.
        SaveData::State().Currency = {60, 2};
        m_Proxy->Clear();
        m_SyncFailed = 0;
        LogCapture capture;
        c.Call();
        Drain();
        const auto lines = capture.Stop();
        EXPECT_EQ(m_Proxy->Operations(), c.Requests);
        // Compared as plain texts with their level in front, so a failure prints both lists in
        // full.
        std::vector<std::string> texts;
        for (const auto& l : lines) texts.push_back(l.ToString());
        EXPECT_EQ(texts, c.Lines);
        EXPECT_EQ(m_SyncFailed, c.SyncFailed);
    }
    // The cases share one account, so this adds up the whole table: 500 less 50 used plus 40 added
    // is 490. The 40 added offline are missing, as they did not reach the backend.
    EXPECT_EQ(Balance("CN"), 500 - 50 + 40);
    EXPECT_EQ(Balance("GM"), 3);
    EXPECT_EQ(SaveData::State().Currency.Coins, 60);  // the wallet keeps the local side itself
}

// Push registration: nothing without both texts; otherwise one request and one line.
TEST_F(PlayFabManagerTest, RegisterForPush) {
    // An empty Lines list has a second meaning below: the call must not have sent a request
    // either.
    struct Case {
        const char* Name;
        bool SignedIn;
        std::string PlayFabId, Token;
        std::vector<std::string> Lines;
    } cases[] = {
        {"empty token", true, "ID", "", {}},
        {"empty account id", true, "", "token-1", {}},
        {"registered", true, "ID", "token-1", {"info PlayFab Push notification registration success"}},
        {"refused", false, "ID", "token-2", {"info PlayFab Push notification registration failed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SignInAs("pushed");
        // The registration is still sent without a login and refused by the backend. That is
        // logged at info level and raises no sync warning, since no player data was lost.
        if (!c.SignedIn) PlayFabApiService::ForgetAllCredentials();
        m_Proxy->Clear();
        m_SyncFailed = 0;
        LogCapture capture;
        PlayFabManager::RegisterForPush(c.PlayFabId, c.Token);
        Drain();
        const auto lines = capture.Stop();
        std::vector<std::string> texts;
        for (const auto& l : lines) texts.push_back(l.ToString());
        EXPECT_EQ(texts, c.Lines);
        EXPECT_EQ(m_SyncFailed, 0);
        const auto requests = m_Proxy->Requests();
        if (c.Lines.empty()) {
            EXPECT_TRUE(requests.empty());
            continue;
        }
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].Operation, "AndroidDevicePushNotificationRegistration");
        // The account id has to be present for the call to go out, but the body compared here does
        // not contain it.
        EXPECT_EQ(requests[0].Body, (json{{"DeviceToken", c.Token},
                                          {"SendPushNotificationConfirmation", true},
                                          {"ConfirmationMessage", "Push notifications registered successfully"}}));
    }
}

// Signing in again with the same identity must create a new account with another id, which shows
// that the deletion took place at the backend and not just in the client.
TEST_F(PlayFabManagerTest, DeleteAccount) {
    const auto first = SignInAs("leaving");
    EXPECT_TRUE(Run(PlayFabManager::DeleteAccountAsync()));
    // The identity now reaches a new account.
    const auto again = SignInAs("leaving");
    EXPECT_TRUE(again.NewlyCreated);
    EXPECT_NE(again.PlayFabId, first.PlayFabId);

    PlayFabApiService::ForgetAllCredentials();
    // Starts the count anew for the second half, where the deletion is tried without a login.
    m_SyncFailed = 0;
    EXPECT_FALSE(Run(PlayFabManager::DeleteAccountAsync()));
    // Deleting an account is a change, so being unable to send it counts as a lost write and
    // raises the warning once.
    EXPECT_EQ(m_SyncFailed, 1);
}

}  // namespace
}  // namespace Kestrune::PlayFab::Testing
