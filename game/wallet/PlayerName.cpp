/*
 * Refuses an empty name itself and leaves all other checks to Unicode::DisplayName.
 */
#include "game/wallet/PlayerName.h"

#include "text/DisplayName.h"

namespace Kestrune {

std::optional<std::string> PlayerName::Problem(const std::string& name) {
    if (name.empty()) return "is empty";
    return Unicode::DisplayName::Problem(name);
}

}  // namespace Kestrune
