#pragma once
#include <optional>

#include "game/backend/PendingSettlement.h"
#include "game/match/MatchRecord.h"

namespace Kestrune {

// A finished match's claim on the server: its log played again on the rules core, as the server
// will play it, to know what it pays (the rank's reward, less an offline match's fee), whom it
// counts as the winner and the captures it counts, filed among the pending settlements and sent
// at once when the server can be reached.
class MatchClaim {
public:
    static constexpr int EntryFee = 100;

    // None for a log that does not make its match (a resume of an older snapshot).
    static std::optional<PlayFab::PendingSettlement> Of(const MatchRecord& record);
    // Files the claim (inside the end's SaveBatch) and starts settling; false when none could be made.
    static bool File(const MatchRecord& record);
};

}  // namespace Kestrune
