/*
 * Carries a snapshot into the loaded scene through the runtime's scene arguments. Request copies
 * its settings to GameManager and wraps it; Pending looks without taking, and Take empties the
 * optional, so a second Take gives none.
 */
#include "game/match/MatchResume.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "game/match/GameManager.h"

namespace Kestrune {
namespace {
MatchResume::Arguments* Handed() {
    if (!Engine::Runtime::HasCurrent()) return nullptr;
    // The pointer form of any_cast gives null instead of throwing when the arguments hold another
    // type or nothing.
    return std::any_cast<MatchResume::Arguments>(&Engine::Runtime::Current().SceneArguments());
}
}  // namespace

std::any MatchResume::Request(const DataPersistence::MatchSnapshot& snapshot) {
    GameManager::SetGameMode(snapshot.Mode);
    GameManager::SetGameType(snapshot.Type);
    GameManager::SetPlayerCount(snapshot.Count);
    GameManager::SetPlayerColor(snapshot.Color);
    // Paid when the match first started: a resume takes no second fee.
    GameManager::SetEntryFeePaid(snapshot.FeePaid);
    // Seats other than One share a single bot level, so the last bot among them sets it.
    for (const auto& seat : snapshot.Seats) {
        if (seat.Id == Enums::PlayerId::One)
            GameManager::SetSeatOneBot(seat.Bot);
        else if (seat.Bot)
            GameManager::SetBotLevel(*seat.Bot);
    }
    return Arguments{snapshot};
}

bool MatchResume::Pending() {
    const Arguments* handed = Handed();
    return handed && handed->Snapshot.has_value();
}

std::optional<DataPersistence::MatchSnapshot> MatchResume::Take() {
    Arguments* handed = Handed();
    if (!handed) return std::nullopt;
    return std::exchange(handed->Snapshot, std::nullopt);
}

}  // namespace Kestrune
