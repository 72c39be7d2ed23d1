#pragma once

namespace Kestrune {

// The coins a simulation on the rules alone credits: the balance and the earnings of the save
// record move as CoinsManager::Add moves them, without telling the backend (nothing runs to
// send it with).
class SimulatedWallet {
public:
    static void Credit(int amount);
};

}  // namespace Kestrune
