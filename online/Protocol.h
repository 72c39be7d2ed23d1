#pragma once
#include <array>
#include <cstddef>
#include <string_view>

namespace Kestrune::Online {

// The fixed numbers both sides of online play agree on (PROTOCOL.md).
struct Protocol {
    static constexpr int Version = 1;
    static constexpr const char* Path = "/online";
    static constexpr size_t MaxMessageBytes = 16 * 1024;
    static constexpr int MessagesPerSecond = 20;
    static constexpr int RoomsPerPlayer = 2;
    static constexpr int IdleCloseMs = 60'000;
    static constexpr int StepDeadlineMs = 10'000;
    static constexpr int AwayAfterMs = 30'000;
    static constexpr int MissedTurnsToBot = 3;
    static constexpr size_t ClientSeedMinHex = 16;
    static constexpr size_t ClientSeedMaxHex = 64;
    static constexpr std::array<std::string_view, 6> Emotes{"wave", "laugh", "angry", "wow", "gg", "thumbs"};

    static bool IsEmote(std::string_view name);
    // Lowercase hex of 16-64 digits, even length.
    static bool IsClientSeed(std::string_view hex);
};

}  // namespace Kestrune::Online
