/*
 * Makes a 64-bit seed from two std::random_device draws, one shifted into the upper half, or from
 * the clock if the device throws.
 */
#include "game/match/DiceSource.h"

#include <chrono>
#include <random>

namespace Kestrune {

uint64_t DiceSource::SystemSeed() {
    try {
        std::random_device device;
        return (static_cast<uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception&) {
        return static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    }
}

}  // namespace Kestrune
