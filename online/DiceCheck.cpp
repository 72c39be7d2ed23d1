/*
 * Replays a finished match's dice from the revealed seed and compares them with what the events
 * showed. Verify checks the seed's length, its commitment, the first seat and then the rolls in
 * order, and stops at the first mismatch with a Problem text.
 */
#include "online/DiceCheck.h"

#include "online/DiceDerivation.h"
#include "online/Hex.h"
#include "online/ProtocolError.h"
#include "rules/MatchSettings.h"

namespace Kestrune::Online {

int DiceCheck::FirstSeatFor(int face, int seats) {
    // Counts among playing seats only: with 2 seats, face 5 gives (5 - 1) % 2 = 0, the first seat
    // that plays.
    const int index = (face - 1) % seats;
    int seen = 0;
    for (int s = 0; s < 4; ++s) {
        if (!Rules::MatchSettings::SeatPlays(static_cast<Rules::PlayerId>(s), seats)) continue;
        if (seen++ == index) return s;
    }
    return 0;
}

DiceCheck::Result DiceCheck::Verify(const std::string& commitHex, const std::string& seedHex,
                                    const std::vector<std::string>& clientSeeds, int seats, int firstSeat,
                                    const std::vector<OnlineEvent>& events) {
    Result result;
    std::vector<uint8_t> seed;
    try {
        // Bad hex leaves the seed empty, so the size check below reports it.
        seed = Hex::Decode(seedHex);
    } catch (const ProtocolError&) {
    }
    if (seed.size() != DiceDerivation::SeedBytes) {
        result.Problem = "the revealed seed is not 32 bytes of hex";
        return result;
    }
    if (DiceDerivation::Commitment(seed) != commitHex) {
        result.Problem = "the revealed seed is not the one committed to";
        return result;
    }
    const DiceDerivation dice(seed, clientSeeds);
    if (FirstSeatFor(dice.Face(0), seats) != firstSeat) {
        result.FirstBadRoll = 0;
        result.Problem = "roll 0 does not give the first turn to the seat that had it";
        return result;
    }
    // Roll 0 was spent on choosing the first seat.
    long long index = 1;
    bool forcedSix = false;
    for (const auto& e : events) {
        if (e.What != OnlineEvent::Kind::Rules) continue;
        if (e.Match.What == Rules::MatchEvent::Kind::Turn) forcedSix = e.Match.ForcedSix;
        if (e.Match.What != Rules::MatchEvent::Kind::Roll) continue;
        // A forced six uses up no index, so the next roll is still compared with the current one.
        // The flag covers a single roll.
        if (forcedSix) {
            forcedSix = false;
            continue;
        }
        if (dice.Face(static_cast<uint64_t>(index)) != e.Match.Value) {
            result.FirstBadRoll = index;
            result.Problem = "roll " + std::to_string(index) + " is not the face its seed gives";
            return result;
        }
        ++index;
    }
    result.Verified = true;
    return result;
}

}  // namespace Kestrune::Online
