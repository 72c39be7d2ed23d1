#pragma once
#include <ostream>

#include "online/SimulatedSeat.h"

namespace Kestrune {

// The server's record of one online match, as a seat received it, in the simulators' trace
// format: seats named as a local match names them from the seat that starts (One, then the
// others in turn order; two seats are One and Three), "type":"Online", and the dice's
// commitment, client seeds and revealed seed, so the rules and the dice can be checked from it.
class OnlineTrace {
public:
    static void Write(const Online::SimulatedSeat& seat, std::ostream& out);
};

}  // namespace Kestrune
