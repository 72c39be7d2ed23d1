#include "BackendFixture.h"

#include "server/TimeText.h"
#include "server/TitleData.h"

namespace Kestrune::Server::Tests {

using nlohmann::json;

ApiClient::ApiClient(int port) : m_Http("127.0.0.1", port) {
    m_Http.set_keep_alive(true);
    m_Http.set_tcp_nodelay(true);
    m_Http.set_read_timeout(30);
}

ApiReply ApiClient::Call(const std::string& operation, const json& body, const std::string& ticket) {
    return CallRaw(operation, body.dump(), ticket);
}

ApiReply ApiClient::CallRaw(const std::string& operation, const std::string& body, const std::string& ticket) {
    httplib::Headers headers;
    if (!ticket.empty()) headers.emplace("X-Authorization", ticket);
    auto result = m_Http.Post(("/Client/" + operation).c_str(), headers, body, "application/json");
    ApiReply reply;
    if (!result) return reply;  // Status 0: no answer
    reply.Status = result->status;
    // Parses without exceptions: a body that is not JSON becomes a discarded value, which is no
    // object, so Ok() is false and Error() is empty.
    reply.Body = json::parse(result->body, nullptr, false);
    return reply;
}

ServerOptions TestServerOptions(const std::string& location) {
    ServerOptions options;
    options.DatabasePath = location;
    options.TitleFile = TitleData::DefaultFile();
    options.WorkerThreads = 64;
    // The client's own currency and statistics operations, which many tests set up with, are
    // a development server's; the economy's tests switch them off.
    options.Economy.AllowClientEconomy = true;
    return options;
}

Store BackendFixture::CurrentStore() const {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // GetParam() is valid only in a parameterised test. A TEST_F has no value_param, which is how
    // the two are told apart.
    return test && test->value_param() ? GetParam() : Store::Sqlite;
}

void BackendFixture::SetUp() {
    m_Database = std::make_unique<TestDatabase>(CurrentStore());
    m_Dir = m_Database->Dir();
    // The skip returns from SetUp, so no clock or server is made. TearDown still runs, and
    // resetting the empty pointers there does nothing.
    if (auto why = m_Database->Unavailable()) GTEST_SKIP() << *why;
    m_Clock = std::make_shared<std::atomic<int64_t>>(TimeText::SystemNowMs());
    StartServer();
}

void BackendFixture::TearDown() {
    StopServer();
    m_Database.reset();
}

ServerOptions BackendFixture::Options(int64_t ticketLifetimeSeconds, ServerOptions::Simulator simulator) const {
    ServerOptions options = TestServerOptions(m_Database->Location());
    options.ProviderSimulator = simulator;
    options.TicketLifetimeSeconds = ticketLifetimeSeconds;
    // The lambda gets its own shared pointer, so the clock lives as long as any options copy that
    // reads it.
    auto clock = m_Clock;
    options.NowMs = [clock] { return clock->load(); };
    return options;
}

void BackendFixture::StartServer(int64_t ticketLifetimeSeconds, ServerOptions::Simulator simulator,
                                 const std::function<void(ServerOptions&)>& adjust) {
    ServerOptions options = Options(ticketLifetimeSeconds, simulator);
    // Runs last, so it can override what the arguments and defaults have set.
    if (adjust) adjust(options);
    m_Server = std::make_unique<BackendServer>(options);
    m_Server->Start();
    m_Client = std::make_unique<ApiClient>(m_Server->Port());
}

void BackendFixture::StopServer() {
    // The client goes first, which closes its kept-alive connection before the server is
    // destroyed.
    m_Client.reset();
    m_Server.reset();
}

Session BackendFixture::NewGuest(const std::string& deviceId) {
    // Without an id the counter gives device-1, device-2 and so on, so repeated calls in a test
    // use separate devices.
    std::string id = deviceId.empty() ? "device-" + std::to_string(++m_DeviceCounter) : deviceId;
    ApiReply reply = Call("LoginWithAndroidDeviceID", {{"AndroidDeviceId", id}, {"CreateAccount", true}});
    EXPECT_TRUE(reply.Ok()) << reply.Body.dump();
    if (!reply.Ok()) return {};
    return {reply.Data()["PlayFabId"], reply.Data()["SessionTicket"]};
}

std::string BackendFixture::ProviderCredential(const std::string& provider, const std::string& name) {
    auto result = m_Client->Http().Post(("/provider/" + provider + "/login").c_str(), json{{"name", name}}.dump(),
                                        "application/json");
    EXPECT_TRUE(result && result->status == 200);
    if (!result) return {};
    json reply = json::parse(result->body);
    const char* field = provider == "google" ? "server_auth_code" : provider == "apple" ? "identity_token" : "access_token";
    return reply.at(field);
}

json BackendFixture::Inventory(const std::string& ticket) {
    ApiReply reply = Call("GetUserInventory", json::object(), ticket);
    EXPECT_TRUE(reply.Ok()) << reply.Body.dump();
    return reply.Ok() ? reply.Data() : json();
}

int64_t BackendFixture::Balance(const std::string& ticket, const std::string& code) {
    json inventory = Inventory(ticket);
    // -1 marks a failed call or a currency missing from the reply, which keeps both apart from a
    // real balance of 0.
    return inventory.is_object() ? inventory["VirtualCurrency"].value(code, int64_t{-1}) : -1;
}

json BackendFixture::LoadInitialData(const std::string& ticket) {
    ApiReply reply = Call("ExecuteCloudScript", {{"FunctionName", "loadInitialData"}}, ticket);
    EXPECT_TRUE(reply.Ok()) << reply.Body.dump();
    return reply.Ok() ? reply.Data()["FunctionResult"] : json();
}

}  // namespace Kestrune::Server::Tests
