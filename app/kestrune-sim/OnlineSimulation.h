#pragma once
#include <cstdint>
#include <ostream>
#include <string>

#include "rules/Enums.h"

namespace Kestrune {

// kestrune-sim --online: simulated players, each its own guest account, playing online matches
// through a real backend with the game's WebSocket client, one match after another. With a drop
// chance, a client loses its connection at random moments and comes back.
class OnlineSimulation {
public:
    struct Options {
        std::string HttpUrl;    // the backend: http://HOST:PORT
        std::string SocketUrl;  // empty: ws://HOST:(PORT + 1)/online
        int Players = 4;
        int Matches = 1;
        Rules::GameMode Mode = Rules::GameMode::Classic;
        double Drop = 0;
        uint64_t Seed = 1;
    };
    struct Summary {
        int Matches = 0;
        int Verified = 0;   // every seat checked the dice
        int Problems = 0;   // a seat saw an event the rules do not give, or a gap
        int Drops = 0;
        std::string Failure;  // why the run stopped early
    };

    explicit OnlineSimulation(Options options) : m_Options(std::move(options)) {}
    Summary Run(std::ostream* trace);
    static std::string Format(const Summary& summary);

private:
    Options m_Options;
};

}  // namespace Kestrune
