#include "game/match/MatchResume.h"

#include "game/match/GameManager.h"
#include "game/session/Session.h"

namespace Kestrune {
namespace {
struct PendingResume {
    std::optional<DataPersistence::MatchSnapshot> Snapshot;
};
std::optional<DataPersistence::MatchSnapshot>& Pending() { return Session::Current().Get<PendingResume>().Snapshot; }
}  // namespace

void MatchResume::Request(const DataPersistence::MatchSnapshot& snapshot) {
    GameManager::SetGameMode(snapshot.Mode);
    GameManager::SetGameType(snapshot.Type);
    GameManager::SetPlayerCount(snapshot.Count);
    GameManager::SetPlayerColor(snapshot.Color);
    // Paid when the match first started: a resume takes no second fee.
    GameManager::SetEntryFeePaid(snapshot.FeePaid);
    for (const auto& seat : snapshot.Seats) {
        if (seat.Id == Enums::PlayerId::One)
            GameManager::SetSeatOneBot(seat.Bot);
        else if (seat.Bot)
            GameManager::SetBotLevel(*seat.Bot);
    }
    Kestrune::Pending() = snapshot;
}

bool MatchResume::Pending() { return Kestrune::Pending().has_value(); }

std::optional<DataPersistence::MatchSnapshot> MatchResume::Take() {
    auto out = std::move(Kestrune::Pending());
    Kestrune::Pending().reset();
    return out;
}

}  // namespace Kestrune
