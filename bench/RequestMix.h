#pragma once
// The game's common request mix against a backend (GetUserInventory, AddUserVirtualCurrency,
// UpdatePlayerStatistics in turn) for the backend benchmarks: header only, as every bench/*.cpp is
// a program of its own.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

class RequestMix {
public:
    // Logs a new guest in with `deviceId` over `client` (keep-alive), then sends the mix as the
    // state's iterations. A refused or lost request is counted ("failed"), so a figure never hides
    // failures.
    static void Run(benchmark::State& state, httplib::Client& client, const std::string& deviceId) {
        RequestMix mix(client);
        std::string why;
        if (!mix.Login(deviceId, why)) {
            state.SkipWithError(("login failed: " + why).c_str());
            return;
        }
        int64_t failed = 0;
        for (auto _ : state) failed += !mix.SendNext();
        state.SetItemsProcessed(mix.Sent());
        state.counters["failed"] = static_cast<double>(failed);
    }

    explicit RequestMix(httplib::Client& client) : m_Client(client) {
        m_Client.set_keep_alive(true);
        m_Client.set_tcp_nodelay(true);
    }

    // A new guest for `deviceId`; false with `why` set when the backend refuses or does not answer.
    bool Login(const std::string& deviceId, std::string& why) {
        using nlohmann::json;
        auto login = m_Client.Post("/Client/LoginWithAndroidDeviceID",
                                   json{{"AndroidDeviceId", deviceId}, {"CreateAccount", true}}.dump(), "application/json");
        if (!login || login->status != 200) {
            why = login ? "status " + std::to_string(login->status) + " " + login->body
                        : "no reply: " + httplib::to_string(login.error());
            return false;
        }
        m_Headers = {{"X-Authorization", json::parse(login->body)["data"]["SessionTicket"]}};
        return true;
    }

    // The next request of the mix; false when it was refused or lost.
    bool SendNext() {
        using nlohmann::json;
        auto post = [&](const char* path, const std::string& body) {
            auto result = m_Client.Post(path, m_Headers, body, "application/json");
            return result && result->status == 200;
        };
        const int64_t n = m_Sent++;
        switch (n % 3) {
            case 0: return post("/Client/GetUserInventory", m_Inventory);
            case 1: return post("/Client/AddUserVirtualCurrency", m_Credit);
            default: {
                json stats = {{"Statistics", {{{"StatisticName", "TotalGames"}, {"Value", n}},
                                              {{"StatisticName", "XP"}, {"Value", n % 100}}}}};
                return post("/Client/UpdatePlayerStatistics", stats.dump());
            }
        }
    }
    int64_t Sent() const { return m_Sent; }

private:
    httplib::Client& m_Client;
    httplib::Headers m_Headers;
    const std::string m_Inventory = "{}";
    const std::string m_Credit = nlohmann::json{{"VirtualCurrency", "CN"}, {"Amount", 5}}.dump();
    int64_t m_Sent = 0;
};
