#pragma once
#include <string>
#include <vector>

#include "online/OnlineEvent.h"

namespace Kestrune::Online {

// What a client checks once a match has ended and its seed is revealed: the seed is the one
// committed to, the first seat is the one roll 0 names, and every roll the events show is the
// face the derivation gives (a forced six draws nothing).
class DiceCheck {
public:
    struct Result {
        bool Verified = false;
        // The index of the first roll that does not match (-1: none, or the commitment failed).
        long long FirstBadRoll = -1;
        std::string Problem;
    };

    static Result Verify(const std::string& commitHex, const std::string& seedHex,
                         const std::vector<std::string>& clientSeeds, int seats, int firstSeat,
                         const std::vector<OnlineEvent>& events);
    // The seat in seat order (0-3) a first roll of `face` gives the first turn, among `seats` seats.
    static int FirstSeatFor(int face, int seats);
};

}  // namespace Kestrune::Online
