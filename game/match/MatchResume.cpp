/*
 * Holds at most one snapshot between the request to resume and the board that takes it up. Request
 * copies the snapshot's settings into GameManager before storing it, and a later request replaces
 * an earlier one.
 */
#include "game/match/MatchResume.h"

#include "game/match/GameManager.h"

namespace Kestrune {
namespace {
std::optional<DataPersistence::MatchSnapshot> g_Pending;
}

void MatchResume::Request(const DataPersistence::MatchSnapshot& snapshot) {
    GameManager::SetGameMode(snapshot.Mode);
    GameManager::SetGameType(snapshot.Type);
    GameManager::SetPlayerCount(snapshot.Count);
    GameManager::SetPlayerColor(snapshot.Color);
    // Paid when the match first started: a resume takes no second fee.
    GameManager::SetEntryFeePaid(snapshot.FeePaid);
    for (const auto& seat : snapshot.Seats) {
        // Seat One's level has its own setting and is written even when empty, which clears an
        // earlier one. The other seats share one level, so the last bot seat listed decides it.
        if (seat.Id == Enums::PlayerId::One)
            GameManager::SetSeatOneBot(seat.Bot);
        else if (seat.Bot)
            GameManager::SetBotLevel(*seat.Bot);
    }
    g_Pending = snapshot;
}

bool MatchResume::Pending() { return g_Pending.has_value(); }

std::optional<DataPersistence::MatchSnapshot> MatchResume::Take() {
    auto out = std::move(g_Pending);
    // Moving from an optional leaves it engaged; without the reset Pending would stay true and the
    // next match would resume too.
    g_Pending.reset();
    return out;
}

}  // namespace Kestrune
