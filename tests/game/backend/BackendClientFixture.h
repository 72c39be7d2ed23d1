#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "RecordingProxy.h"
#include "engine/async/Routine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/net/HttpClient.h"
#include "game/backend/BackendConfig.h"
#include "game/backend/ClientApiTransport.h"
#include "game/backend/PlayFabApiService.h"
#include "game/backend/PlayFabManager.h"
#include "game/persistence/DataFolder.h"
#include "game/persistence/SaveData.h"
#include "game/services/Logger.h"
#include "game/services/Utils.h"
#include "game/persistence/SaveRecordState.h"
#include "game/session/Session.h"
#include "platform/DeviceInfo.h"
#include "server/BackendServer.h"
#include "tests/support/LoopbackPort.h"
#include "platform/AdNetwork.h"
#include "platform/AdRewardToken.h"

namespace Kestrune::PlayFab::Testing {

// A loopback port nobody listens on: bound, then closed.
inline int ClosedPort() { return TestSupport::UnusedLoopbackPort(); }

// One line the game logged, as the verbose logger prints it: "info", "warning", "error" or
// "exception", and the text.
struct LogLine {
    std::string Level;
    std::string Text;
    std::string ToString() const { return Level + " " + Text; }
};

// Catches what Logger writes while it lives (the verbose logger prints on stderr).
class LogCapture {
public:
    LogCapture() {
        Logger::SetVerbose(true);
        ::testing::internal::CaptureStderr();
    }
    ~LogCapture() {
        if (!m_Stopped) Stop();
    }
    std::vector<LogLine> Stop() {
        m_Stopped = true;
        std::string text = ::testing::internal::GetCapturedStderr();
        Logger::SetVerbose(false);
        std::vector<LogLine> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            auto close = line.find("] ");
            if (!line.empty() && line[0] == '[' && close != std::string::npos) {
                lines.push_back({line.substr(1, close - 1), line.substr(close + 2)});
            } else if (!lines.empty()) {
                lines.back().Text += "\n" + line;  // a report of several lines
            }
        }
        m_Raw = text;
        return lines;
    }
    const std::string& Raw() const { return m_Raw; }

private:
    bool m_Stopped = false;
    std::string m_Raw;
};

// Leaves out the save record's own lines, which every SaveLocal writes.
inline std::vector<std::string> WithoutSaveLines(const std::vector<LogLine>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (l.Text.rfind("Saving local data: ", 0) != 0 && l.Text.rfind("Loading local data: ", 0) != 0)
            out.push_back(l.ToString());
    return out;
}

// The real backend on a free loopback port with its own database, reached through a recording
// tap; the real preference store and save record in a data folder of the test's own; a headless
// engine that runs the frames. Error reports go to a loopback address nobody listens on.
class BackendClientTest : public ::testing::Test {
public:  // the cases of a table call into the fixture
    void SetUp() override {
        std::random_device rd;
        m_Dir = std::filesystem::temp_directory_path() /
                ("kestrune-backend-client-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(m_Dir);
        Platform::DeviceInfo::SetDataDir(m_Dir);
        const std::string hook = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/hook";
        ::setenv("KESTRUNE_ERROR_WEBHOOK_URL", hook.c_str(), 1);
        m_Stores = DataPersistence::DataFolder::OpenStores(m_Dir);
        DataPersistence::SaveData::LoadLocal();

        Server::ServerOptions options;
        options.DatabasePath = (m_Dir / "backend.sqlite").string();
        options.WorkerThreads = 8;
        // These tests drive the client's own currency and statistics calls: a development server's.
        options.Economy.AllowClientEconomy = true;
        // The ad network stand-in and this backend share the data folder's signing key.
        options.Economy.AdSigningKey = Platform::AdRewardToken::KeyFor(m_Dir);
        Platform::AdNetwork::SetSigningKey(options.Economy.AdSigningKey);
        if (auto title = TitleJson()) {
            std::ofstream(m_Dir / "title.json") << title->dump();
            options.TitleFile = (m_Dir / "title.json").string();
        }
        m_Server = std::make_unique<Server::BackendServer>(options);
        m_Server->Start();
        m_Proxy = std::make_unique<RecordingProxy>(m_Server->Port());
        m_Backend = std::make_unique<httplib::Client>("127.0.0.1", m_Server->Port());

        m_Runner = std::make_unique<Engine::HeadlessRunner>(1);
        BackendConfig::Configure(m_Proxy->Url(), "KESTRUNE");
        ListenToSession();
    }
    // The session's events the fixture counts; heard again in each new session.
    virtual void ListenToSession() {
        m_SyncSubscription = PlayFabApiService::OnSyncFailed().Subscribe([this] { ++m_SyncFailed; });
    }

    void TearDown() override {
        Drain();
        m_SyncSubscription.Unsubscribe();
        Logger::SetVerbose(false);
        m_Runner.reset();
        m_Backend.reset();
        m_Proxy.reset();
        m_Server->Stop();
        m_Server.reset();
        m_Stores = {};
        ::unsetenv("KESTRUNE_ERROR_WEBHOOK_URL");
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
    }

    // The title data of the backend; none: the shipped one.
    virtual std::optional<nlohmann::json> TitleJson() const { return std::nullopt; }

    // Steps frames (with a short real sleep, the backend runs on its own threads) until done.
    bool StepUntil(const std::function<bool()>& done, double wallSeconds = 10) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            m_Runner->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Runs a task as a routine until it ends and gives its value.
    template <typename T>
    T Run(Engine::Task<T> task) {
        auto routine = Engine::Spawn(std::move(task));
        if (!StepUntil([&] { return routine.IsDone(); })) ADD_FAILURE() << "the task did not end";
        if constexpr (std::is_void_v<T>) {
            if (!routine.Succeeded()) ADD_FAILURE() << "the task did not succeed";
        } else {
            if (!routine.Succeeded()) {
                ADD_FAILURE() << "the task did not succeed";
                return T{};
            }
            return *routine.Result();
        }
    }

    // Sign-in, the backend client's session and cache go with the rest of the session's state;
    // the save record in memory stays, and the client is pointed at the backend again.
    void NewClientSession() {
        auto record = std::move(DataPersistence::SaveRecordState::Current());
        const std::string url = ClientApiTransport::BaseUrl(), title = ClientApiTransport::TitleId();
        m_Session.Clear();
        DataPersistence::SaveRecordState::Current() = std::move(record);
        // The providers' address is the outside world's; it stays as the test set it.
        ClientApiTransport::Configure(url, title);
        Utils::SetBackendIsLoopback(BackendConfig::IsLoopbackUrl(url));
        ListenToSession();
    }

    // Until nothing the HTTP client holds is pending (fire-and-forget requests, error reports).
    void Drain() {
        StepUntil([] { return Engine::HttpClient::Current().Pending() == 0; });
        m_Runner->StepFrames(2);
    }

    // Signs in as a named Google Play Games test identity: one backend account per name.
    LoginResult SignInAs(const std::string& name) {
        auto code = m_Backend->Post("/provider/google/login", nlohmann::json{{"name", name}}.dump(), "application/json");
        EXPECT_TRUE(code && code->status == 200);
        std::string authCode = nlohmann::json::parse(code->body).at("server_auth_code");
        auto result = Run(PlayFabApiService::LoginWithGooglePlayGamesAsync(authCode));
        EXPECT_TRUE(result.has_value());
        if (!result) return {};
        m_Ticket = result->SessionTicket;
        return *result;
    }

    std::string ProviderCredential(const std::string& provider, const std::string& name) {
        auto reply = m_Backend->Post("/provider/" + provider + "/login", nlohmann::json{{"name", name}}.dump(),
                                     "application/json");
        EXPECT_TRUE(reply && reply->status == 200);
        auto body = nlohmann::json::parse(reply->body);
        return provider == "facebook" ? body.at("access_token")
               : provider == "google" ? body.at("server_auth_code")
                                      : body.at("identity_token");
    }

    // Straight to the backend, past the tap: what it holds for the signed-in player.
    nlohmann::json Backend(const std::string& operation, const nlohmann::json& body = nlohmann::json::object()) {
        httplib::Headers headers{{"X-Authorization", m_Ticket}};
        auto reply = m_Backend->Post("/Client/" + operation, headers, body.dump(), "application/json");
        EXPECT_TRUE(reply);
        return reply ? nlohmann::json::parse(reply->body) : nlohmann::json();
    }
    int Balance(const std::string& code) { return Backend("GetUserInventory").at("data").at("VirtualCurrency").value(code, -1); }
    std::string BombInstanceId() {
        const nlohmann::json inventory = Backend("GetUserInventory");
        for (const auto& item : inventory.at("data").at("Inventory"))
            if (item.at("ItemClass") == "Bomb") return item.at("ItemInstanceId");
        return {};
    }

    // Everything of the game's run goes with it, after the engine and the stores.
    Session m_Session;
    std::filesystem::path m_Dir;
    DataPersistence::DataFolder::Stores m_Stores;
    std::unique_ptr<Server::BackendServer> m_Server;
    std::unique_ptr<RecordingProxy> m_Proxy;
    std::unique_ptr<httplib::Client> m_Backend;
    std::unique_ptr<Engine::HeadlessRunner> m_Runner;
    Engine::Subscription m_SyncSubscription;
    int m_SyncFailed = 0;
    std::string m_Ticket;
};

}  // namespace Kestrune::PlayFab::Testing
