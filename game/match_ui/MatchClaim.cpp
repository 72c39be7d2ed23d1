/*
 * Replays a finished match's log on the rules core and turns the outcome into a settlement claim.
 * Of builds the claim or gives none; File queues it among the pending settlements first and then
 * starts settling them, without waiting for the result.
 */
#include "game/match_ui/MatchClaim.h"

#include "engine/async/Routine.h"
#include "game/backend/PendingMatches.h"
#include "game/services/Logger.h"
#include "rules/MatchReplay.h"
#include "rules/RewardTable.h"

namespace Kestrune {

using PlayFab::PendingSettlement;

std::optional<PendingSettlement> MatchClaim::Of(const MatchRecord& record) {
    if (!record.Complete) return std::nullopt;
    PendingSettlement claim;
    try {
        const Rules::MatchState end = Rules::MatchReplay::Play(record.Log, [&claim](const Rules::MatchEvent& e) {
            if (e.What == Rules::MatchEvent::Kind::Capture && e.Seat == Rules::PlayerId::One) ++claim.Captures;
        });
        // A log can replay without an error and still stop before the match is over; that gives no
        // claim either.
        if (!end.Over) return std::nullopt;
        claim.Winner = static_cast<int>(end.Winner);
        for (const auto& [seat, reward] : Rules::RewardTable::Of(end))
            if (seat == Rules::PlayerId::One) claim.Earned = reward;
    } catch (const std::exception& e) {
        Logger::LogWarning(std::string("The match's log does not replay, so the server cannot settle it: ") + e.what());
        return std::nullopt;
    }
    claim.Log = record.Log.Write();
    const bool againstBots = record.Log.Settings.Type == Rules::GameType::WithBot;
    // Matches of another type earn nothing, so Coins comes out as 0 in both branches below.
    if (!againstBots) claim.Earned = 0;
    if (record.ServerMatchId) {
        claim.What = PendingSettlement::Kind::ServerMatch;
        claim.MatchId = *record.ServerMatchId;
        claim.Coins = claim.Earned;
    } else {
        claim.What = PendingSettlement::Kind::OfflineMatch;
        // Without an ad token the fee comes off: a reward of 250 gives Coins 150, a reward of 0
        // gives -100.
        claim.Token = record.EntryAdToken;
        // The device took the fee itself; the server takes it at the settlement.
        claim.Coins = againstBots ? claim.Earned - (record.EntryAdToken.empty() ? EntryFee : 0) : 0;
    }
    return claim;
}

bool MatchClaim::File(const MatchRecord& record) {
    const auto claim = Of(record);
    if (!claim) return false;
    PlayFab::PendingMatches::Add(*claim);
    (void)Engine::Spawn(PlayFab::PendingMatches::SettleAll());
    return true;
}

}  // namespace Kestrune
