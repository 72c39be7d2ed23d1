#pragma once
#include <cstddef>

#include "online/Protocol.h"

namespace Kestrune::Server {

// How the online play port runs (ServerOptions::Online). Every wait of a match (deadlines, the
// pace of bots, away) is multiplied by TimeScale, so tests play whole matches in moments.
struct OnlineOptions {
    bool Enabled = false;
    int Port = 0;  // 0: a free port chosen by the system
    // The port is a default, not asked for: when it is taken, a free one is used instead.
    bool AnyPortWhenTaken = false;
    double TimeScale = 1.0;
    size_t MaxMessageBytes = Online::Protocol::MaxMessageBytes;
    int MessagesPerSecond = Online::Protocol::MessagesPerSecond;
    int RoomsPerPlayer = Online::Protocol::RoomsPerPlayer;
    int IdleCloseMs = Online::Protocol::IdleCloseMs;
    // Open WebSocket connections one client address may hold (0: no bound).
    size_t MaxConnectionsPerAddress = 256;
    // The pause before a bot's step, so a person sees what happened (the match scene's animation).
    int BotPaceMs = 700;
};

}  // namespace Kestrune::Server
