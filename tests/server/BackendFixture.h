#pragma once
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "TestDatabase.h"
#include "server/BackendServer.h"

namespace Kestrune::Server::Tests {

// One reply of the backend, split into the HTTP status and the parsed body.
struct ApiReply {
    int Status = 0;
    nlohmann::json Body;

    bool Ok() const { return Status == 200 && Body.is_object() && Body.value("code", 0) == 200; }
    const nlohmann::json& Data() const { return Body.at("data"); }
    // Empty when there was no answer, or one without an error.
    std::string Error() const { return Body.is_object() ? Body.value("error", std::string()) : std::string(); }
};

// A client of the backend over real HTTP on loopback.
class ApiClient {
public:
    explicit ApiClient(int port);
    ApiReply Call(const std::string& operation, const nlohmann::json& body, const std::string& ticket = "");
    ApiReply CallRaw(const std::string& operation, const std::string& body, const std::string& ticket = "");
    httplib::Client& Http() { return m_Http; }

private:
    httplib::Client m_Http;
};

// Options of a test server on the database at `location`, with the title shipped with the sources,
// on a free loopback port, on the system clock.
ServerOptions TestServerOptions(const std::string& location);

struct Session {
    std::string PlayFabId;
    std::string Ticket;
};

// A backend in-process on a free loopback port with its own database and a clock the test moves.
// The store is the parameter of a test run against both (TEST_P, instantiated with BothStores()),
// SQLite for a TEST_F; a test of a store this build cannot reach is skipped, saying why.
class BackendFixture : public ::testing::TestWithParam<Store> {
protected:
    void SetUp() override;
    void TearDown() override;

    void StartServer(int64_t ticketLifetimeSeconds = 3600,
                     ServerOptions::Simulator simulator = ServerOptions::Simulator::LoopbackOnly,
                     const std::function<void(ServerOptions&)>& adjust = {});
    void StopServer();
    // Starts the server again on the same database with some options changed.
    void RestartServer(const std::function<void(ServerOptions&)>& adjust) {
        StopServer();
        StartServer(3600, ServerOptions::Simulator::LoopbackOnly, adjust);
    }

    ApiClient& Client() { return *m_Client; }
    ApiReply Call(const std::string& operation, const nlohmann::json& body, const std::string& ticket = "") {
        return m_Client->Call(operation, body, ticket);
    }

    // Logs in a new guest (device id) account.
    Session NewGuest(const std::string& deviceId = "");
    // Asks the provider simulator for a credential of the named test identity.
    std::string ProviderCredential(const std::string& provider, const std::string& name);

    // Balances and items as GetUserInventory reports them.
    nlohmann::json Inventory(const std::string& ticket);
    int64_t Balance(const std::string& ticket, const std::string& code);
    nlohmann::json LoadInitialData(const std::string& ticket);

    void AdvanceClock(int64_t ms) { *m_Clock += ms; }
    Store CurrentStore() const;
    // Options of a server on this test's database (as StartServer gives them).
    ServerOptions Options(int64_t ticketLifetimeSeconds = 3600,
                          ServerOptions::Simulator simulator = ServerOptions::Simulator::LoopbackOnly) const;

    std::unique_ptr<TestDatabase> m_Database;
    std::filesystem::path m_Dir;
    std::shared_ptr<std::atomic<int64_t>> m_Clock;
    std::unique_ptr<BackendServer> m_Server;
    std::unique_ptr<ApiClient> m_Client;
    int m_DeviceCounter = 0;
};

}  // namespace Kestrune::Server::Tests
