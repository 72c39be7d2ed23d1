#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "rules/Enums.h"
#include "rules/MatchSettings.h"

namespace Kestrune::Rules {

// Thrown for text that is not a move log this game can replay, saying what is wrong.
class MoveLogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What it takes to play a match again on the rules alone: the settings, the rules version, the
// seeds of the die and of the bots' stream, and every choice a person made, in order. Written
// as one JSON object.
struct MoveLog {
    static constexpr int RulesVersion = 1;
    static constexpr size_t MaxAdTokenBytes = 256;

    struct Choice {
        // Face: the person chose the face of the next roll (a manual roll), paid by an advertisement.
        enum class Kind { Move, Arm, Face };
        Kind What = Kind::Move;
        PlayerId Seat = PlayerId::One;
        // Move: the piece; Arm: none (every movable piece with a bomb shows it); Face: 1-6.
        int Piece = -1;
        // The turn timer moved the only movable piece: drawn from the bots' stream as a bot would.
        bool ByTimer = false;
        // Face: the completion token of the advertisement that paid for it.
        std::string AdToken;
        bool operator==(const Choice&) const = default;
    };

    MatchSettings Settings;
    int Version = RulesVersion;
    uint64_t DieSeed = 0;
    uint64_t BotSeed = 0;
    std::vector<Choice> Choices;

    std::string Write() const;
    // Throws MoveLogError on malformed text, an unknown version or impossible values.
    static MoveLog Read(std::string_view text);
    bool operator==(const MoveLog&) const = default;
};

}  // namespace Kestrune::Rules
