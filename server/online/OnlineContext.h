#pragma once
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include <boost/asio/io_context.hpp>

#include "server/Database.h"
#include "server/PlayerStore.h"
#include "server/economy/OnlineSettlement.h"
#include "server/online/OnlineOptions.h"

namespace Kestrune::Server {

// What every room of the online port shares: the one thread's event loop, the store, the money,
// the options, and the way to reach a player's connection.
struct OnlineContext {
    boost::asio::io_context& Io;
    Database& Store;
    const PlayerStore& Players;
    const OnlineSettlement& Settlement;
    const OnlineOptions& Options;
    std::function<int64_t()> NowMs;
    std::function<void(const std::string& playerId, const std::string& text)> SendTo;
    std::function<bool(const std::string& playerId)> IsConnected;
    // A room whose match is over, or that emptied, is forgotten by the lobby.
    std::function<void(const std::string& roomId)> Closed;

    std::chrono::microseconds Scaled(int ms) const {
        return std::chrono::microseconds(std::max<int64_t>(0, static_cast<int64_t>(ms * 1000.0 * Options.TimeScale)));
    }
    // Waits are measured on the steady clock; NowMs (which tests may hold still) stamps records.
    static int64_t SteadyMs() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    int ScaledMs(int ms) const { return static_cast<int>(std::max(0.0, ms * Options.TimeScale)); }
};

}  // namespace Kestrune::Server
