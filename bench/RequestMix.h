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
        using nlohmann::json;
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        auto login = client.Post("/Client/LoginWithAndroidDeviceID",
                                 json{{"AndroidDeviceId", deviceId}, {"CreateAccount", true}}.dump(), "application/json");
        if (!login || login->status != 200) {
            std::string why = login ? "status " + std::to_string(login->status) + " " + login->body
                                    : "no reply: " + httplib::to_string(login.error());
            state.SkipWithError(("login failed: " + why).c_str());
            return;
        }
        httplib::Headers headers = {{"X-Authorization", json::parse(login->body)["data"]["SessionTicket"]}};

        const std::string inventory = "{}";
        const std::string credit = json{{"VirtualCurrency", "CN"}, {"Amount", 5}}.dump();
        int64_t n = 0;
        int64_t failed = 0;
        for (auto _ : state) {
            auto post = [&](const char* path, const std::string& body) {
                auto result = client.Post(path, headers, body, "application/json");
                if (!result || result->status != 200) ++failed;
            };
            switch (n % 3) {
                case 0: post("/Client/GetUserInventory", inventory); break;
                case 1: post("/Client/AddUserVirtualCurrency", credit); break;
                default: {
                    json stats = {{"Statistics", {{{"StatisticName", "TotalGames"}, {"Value", n}},
                                                  {{"StatisticName", "XP"}, {"Value", n % 100}}}}};
                    post("/Client/UpdatePlayerStatistics", stats.dump());
                }
            }
            ++n;
        }
        state.SetItemsProcessed(n);
        state.counters["failed"] = static_cast<double>(failed);
    }
};
