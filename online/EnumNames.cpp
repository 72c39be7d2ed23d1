/*
 * Holds the protocol's names in static tables built on first use, where a name's position is its
 * enum value, so entries must follow the enums' order.
 */
#include "online/EnumNames.h"

namespace Kestrune::Online {

const std::vector<const char*>& EnumNames::Modes() {
    static const std::vector<const char*> names{"Classic", "Battle"};
    return names;
}

const std::vector<const char*>& EnumNames::Levels() {
    static const std::vector<const char*> names{"Easy", "Normal", "Hard"};
    return names;
}

const std::vector<const char*>& EnumNames::Colors() {
    static const std::vector<const char*> names{"Blue", "Red", "Green", "Yellow"};
    return names;
}

}  // namespace Kestrune::Online
