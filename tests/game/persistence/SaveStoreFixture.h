#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "game/persistence/DataFolder.h"
#include "game/services/Logger.h"
#include "game/session/Session.h"
#include "platform/DeviceInfo.h"

namespace Kestrune::Test {

// A loopback address nobody listens on, picked at run time, so error reports made by a test
// never leave the machine.
inline std::string RefusingWebhookUrl() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    const int port = ntohs(addr.sin_port);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(port) + "/hook";
}

// Keeps an environment variable at a value for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : m_Name(name) {
        if (const char* old = std::getenv(name)) m_Old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_Old)
            ::setenv(m_Name, m_Old->c_str(), 1);
        else
            ::unsetenv(m_Name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_Name;
    std::optional<std::string> m_Old;
};

// A data folder of the test's own with the real preference store in it, made current, and a
// session of the test's own (the save record in memory, the loaded designs...).
// Restart() drops the store and opens it again from disk, as a new process would.
class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        m_Dir = std::filesystem::temp_directory_path() /
                ("kestrune-save-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        Platform::DeviceInfo::SetDataDir(m_Dir);
        Restart();
    }
    void TearDown() override {
        m_Stores = {};
        Logger::SetVerbose(false);
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
    }

    void Restart() {
        m_Stores = {};
        m_Stores = DataPersistence::DataFolder::OpenStores(m_Dir);
    }
    Engine::PreferenceStore& Store() { return *m_Stores.Preferences; }
    std::filesystem::path PrefsFile() const { return DataPersistence::DataFolder::PreferenceFile(m_Dir); }

    std::vector<nlohmann::json> CrashReports() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(m_Dir / "crashes.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    Session m_Session;
    std::filesystem::path m_Dir;
    DataPersistence::DataFolder::Stores m_Stores;
    ScopedEnv m_Webhook{"KESTRUNE_ERROR_WEBHOOK_URL", RefusingWebhookUrl()};
};

}  // namespace Kestrune::Test
