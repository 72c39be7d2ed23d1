#pragma once
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "rules/MatchState.h"

namespace Kestrune::Rules {

// Thrown for JSON that is not a match state the rules can go on from, saying what is wrong.
class MatchStateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A match's state as JSON, between two turns: the settings, every seat's pieces, bombs and
// flags, whose turn it is with its extra turn and forced six, and the piece last brought home
// whose roll may still be owed. What lies between a roll and its move (tokens, the capturer)
// is not kept: a match goes on from the turn. The board is the standard one.
class MatchStateText {
public:
    static nlohmann::ordered_json Write(const MatchState& match);
    // Throws MatchStateError on anything the rules could not have reached.
    static MatchState Read(const nlohmann::json& j);
};

}  // namespace Kestrune::Rules
