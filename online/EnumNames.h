#pragma once
#include <cstddef>
#include <vector>

#include "rules/Enums.h"

namespace Kestrune::Online {

// The names the protocol gives the rules' settings, in their enums' order.
struct EnumNames {
    static const std::vector<const char*>& Modes();   // Classic, Battle
    static const std::vector<const char*>& Levels();  // Easy, Normal, Hard
    static const std::vector<const char*>& Colors();  // Blue, Red, Green, Yellow
    static const char* Of(Rules::GameMode mode) { return Modes()[static_cast<size_t>(mode)]; }
    static const char* Of(Rules::BotLevel level) { return Levels()[static_cast<size_t>(level)]; }
    static const char* Of(Rules::PlayerColor color) { return Colors()[static_cast<size_t>(color)]; }
};

}  // namespace Kestrune::Online
