#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <stdexcept>

#include "BackendClientFixture.h"
#include "BuildSettings.h"
#include "game/common/Constants.h"
#include "game/session/Session.h"
#include "server/LocalBackend.h"

namespace Kestrune::PlayFab::Testing {
namespace {

// What the game executable hands its start-up: the real local backend of the server library.
std::unique_ptr<HostedBackend> StartLocal(const std::filesystem::path& dir) {
    return std::make_unique<HostedBy<Server::LocalBackend>>(dir);
}

class BackendConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        m_Dir = std::filesystem::temp_directory_path() /
                ("kestrune-backend-config-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        Platform::DeviceInfo::SetDataDir(m_Dir);
        const std::string hook = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/hook";
        ::setenv("KESTRUNE_ERROR_WEBHOOK_URL", hook.c_str(), 1);
        m_Runner = std::make_unique<Engine::HeadlessRunner>(1);
    }
    void TearDown() override {
        StepUntil([] { return Engine::HttpClient::Current().Pending() == 0; });
        m_Runner.reset();
        ::unsetenv("KESTRUNE_ERROR_WEBHOOK_URL");
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
    }
    bool StepUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            m_Runner->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    std::optional<LoginResult> GuestLogin() {
        auto routine = Engine::Spawn(PlayFabApiService::LoginWithDeviceIDAsync());
        EXPECT_TRUE(StepUntil([&] { return routine.IsDone(); }));
        return routine.Result() ? *routine.Result() : std::nullopt;
    }

    std::filesystem::path m_Dir;
    Session m_Session;  // the client's address, sign-in and cache go with it
    std::unique_ptr<Engine::HeadlessRunner> m_Runner;
};

// No address given: the game starts its own backend on a loopback port, keeps its database in
// the data folder, and a guest can sign in there; the account survives a restart.
TEST_F(BackendConfigTest, WithoutAnAddressTheLocalBackendStartsInTheDataFolder) {
    if (*BuildSettings::BackendUrl) GTEST_SKIP() << "this build names a backend address";
    std::string firstId;
    {
        auto local = BackendConfig::Connect(m_Dir, "", "", StartLocal);
        ASSERT_TRUE(local);
        EXPECT_EQ(ClientApiTransport::BaseUrl(), local->Url());
        EXPECT_TRUE(BackendConfig::IsLoopbackUrl(local->Url()));
        EXPECT_EQ(ClientApiTransport::TitleId(), BuildSettings::TitleId);
        EXPECT_TRUE(std::filesystem::exists(m_Dir / Server::LocalBackend::DatabaseFileName));
        // On this machine the backend needs no network at all.
        EXPECT_TRUE(Utils::IsInternetReachable());
        auto login = GuestLogin();
        ASSERT_TRUE(login);
        EXPECT_TRUE(login->NewlyCreated);
        firstId = login->PlayFabId;
    }
    ClientApiTransport::ForgetAllCredentials();
    auto again = BackendConfig::Connect(m_Dir, "", "", StartLocal);
    ASSERT_TRUE(again);
    auto login = GuestLogin();
    ASSERT_TRUE(login);
    EXPECT_FALSE(login->NewlyCreated);
    EXPECT_EQ(login->PlayFabId, firstId);
}

// The path the game takes on a new install: its own backend from Connect (as start-up calls it),
// a guest login by device id, then the cloud load; balances, statistics and bomb stock in the
// save record come out as a new save record has them.
TEST_F(BackendConfigTest, AGuestOfTheLocalBackendLoadsWhatANewSaveRecordHolds) {
    if (*BuildSettings::BackendUrl) GTEST_SKIP() << "this build names a backend address";
    auto local = BackendConfig::Connect(m_Dir, "", "", StartLocal);
    ASSERT_TRUE(local);
    auto stores = DataPersistence::DataFolder::OpenStores(m_Dir);
    DataPersistence::SaveData::LoadLocal();
    const DataPersistence::GameState fresh;
    auto& state = DataPersistence::SaveData::State();
    // Local values unlike a new record's, so every copied one shows. A new account has no
    // statistics yet, so those of the new local record stay as they are.
    state.Currency = {3, 9};
    for (auto& item : state.Inventory)
        if (item.Class == Constants::ItemClassBomb) item.Count = 11, item.Cost = 7;

    auto login = GuestLogin();
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->NewlyCreated);
    auto load = Engine::Spawn(PlayFabManager::LoadData());
    ASSERT_TRUE(StepUntil([&] { return load.IsDone(); }));
    ASSERT_TRUE(load.Result() && *load.Result());
    EXPECT_TRUE(PlayFabManager::IsDataLoaded());

    EXPECT_EQ(state.Currency, fresh.Currency);
    EXPECT_EQ(state.Player, fresh.Player);
    auto bombOf = [](const DataPersistence::GameState& s) {
        for (const auto& item : s.Inventory)
            if (item.Class == Constants::ItemClassBomb) return std::make_pair(item.Count, item.Cost);
        return std::make_pair(-1, -1);
    };
    EXPECT_EQ(bombOf(state), bombOf(fresh));
    EXPECT_EQ(bombOf(state), std::make_pair(4, 50));
    // The cached catalogue offers the bomb at its coin price.
    const auto& catalog = PlayFabManager::Catalog();
    auto bomb = std::find_if(catalog.begin(), catalog.end(), [](const CatalogItem& c) { return c.ItemId == "bomb_0"; });
    ASSERT_NE(bomb, catalog.end());
    EXPECT_EQ(bomb->VirtualCurrencyPrices.at(Constants::VirtualCurrencyCoinsKey), 50u);
}

// An address points the client elsewhere and starts nothing; the title id travels with the
// logins, and a backend of another title refuses them.
TEST_F(BackendConfigTest, AnAddressPointsTheClientAtThatBackend) {
    Server::ServerOptions options;
    options.DatabasePath = (m_Dir / "elsewhere.sqlite").string();
    std::filesystem::create_directories(m_Dir);
    options.KeepAliveMaxRequests = 1;
    Server::BackendServer elsewhere(options);
    elsewhere.Start();

    struct Case {
        const char* Name;
        std::string TitleId;
        bool SignsIn;
    } cases[] = {{"same title", "KESTRUNE", true}, {"other title", "OTHER", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto local = BackendConfig::Connect(m_Dir / "unused", elsewhere.Url() + "/", c.TitleId, StartLocal);
        EXPECT_FALSE(local);
        EXPECT_FALSE(std::filesystem::exists(m_Dir / "unused"));
        EXPECT_EQ(ClientApiTransport::BaseUrl(), elsewhere.Url());
        EXPECT_EQ(ClientApiTransport::TitleId(), c.TitleId);
        EXPECT_EQ(GuestLogin().has_value(), c.SignsIn);
    }
}

TEST_F(BackendConfigTest, AddressesAreCheckedBeforeUse) {
    struct Case {
        const char* Url;
        bool Valid, Loopback;
    } cases[] = {
        {"http://127.0.0.1:8080", true, true},      {"http://localhost", true, true},
        {"http://[::1]:9000/base", true, true},     {"https://kestrune.example", true, false},
        {"http://user@127.0.0.2:1/", true, true},   {"http://10.0.0.1:80", true, false},
        {"ftp://127.0.0.1", false, false},          {"127.0.0.1:8080", false, false},
        {"http://", false, false},                  {"http://a b", false, false},
        {"http://127.0.0.1.evil.example", true, false}, {"http://127.1", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Url);
        EXPECT_EQ(BackendConfig::IsValidUrl(c.Url), c.Valid);
        if (c.Valid) {
            EXPECT_EQ(BackendConfig::IsLoopbackUrl(c.Url), c.Loopback);
        } else {
            EXPECT_THROW(BackendConfig::Connect(m_Dir, c.Url, "", StartLocal), std::invalid_argument);
        }
    }
}

TEST_F(BackendConfigTest, ALocalBackendThatCannotStartSaysWhy) {
    std::filesystem::create_directories(m_Dir);
    const auto blocked = m_Dir / "blocked";
    std::ofstream(blocked) << "a file where the data folder should be";
    try {
        auto local = BackendConfig::Connect(blocked, "", "", StartLocal);
        ADD_FAILURE() << "started without a data folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(blocked.string()), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace Kestrune::PlayFab::Testing
