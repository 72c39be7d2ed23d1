#pragma once
#include <optional>
#include <string>

namespace Kestrune::OnlinePlay {

// A room the game was opened on (the web build's room link): the start screen goes to the online
// screen, which joins it once connected.
class OnlineInvite {
public:
    // Keeps the code when it is one (any case); anything else is dropped.
    static void Set(const std::string& typed);
    static bool Pending();
    // The code, once: a second visit of the lobby does not join again.
    static std::optional<std::string> Take();
};

}  // namespace Kestrune::OnlinePlay
