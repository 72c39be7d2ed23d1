/*
 * Tests names and seeds against the protocol's constants; both tests are exact about case.
 */
#include "online/Protocol.h"

#include <algorithm>

namespace Kestrune::Online {

bool Protocol::IsEmote(std::string_view name) {
    return std::find(Emotes.begin(), Emotes.end(), name) != Emotes.end();
}

bool Protocol::IsClientSeed(std::string_view hex) {
    // An even count makes whole bytes: 16 digits are 8 bytes, 64 are 32.
    if (hex.size() < ClientSeedMinHex || hex.size() > ClientSeedMaxHex || hex.size() % 2 != 0) return false;
    return std::all_of(hex.begin(), hex.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace Kestrune::Online
