/*
 * Changes the player's name and match statistics inside the current save state and writes the save
 * after each change. Most changes run as a small function through Apply, which hands it the player
 * record and then saves; a name is checked first and afterwards also goes to the backend. Lifetime
 * dice counts take their own path because they sit in the save state beside the player record, not
 * in it.
 */
#include "game/wallet/ProfileManager.h"

#include "engine/async/Routine.h"
#include "engine/core/Runtime.h"
#include "game/backend/PlayFabManager.h"
#include "game/persistence/SaveData.h"
#include "game/services/Logger.h"
#include "game/wallet/PlayerName.h"

namespace Kestrune {

using DataPersistence::PlayerData;
using DataPersistence::SaveData;

PlayerData& ProfileManager::Data() { return SaveData::State().Player; }

PlayerData* ProfileManager::TryData() { return SaveData::HasState() ? &SaveData::State().Player : nullptr; }

// The whole change runs before the single save, so fields altered in one function reach the save
// together. It does not ask HasState() itself, unlike AddDiceRolls.
template <typename Change>
void ProfileManager::Apply(Change change) {
    change(Data());
    SaveData::SaveLocal();
}

bool ProfileManager::SetName(const std::string& name) {
    if (auto problem = PlayerName::Problem(name)) {
        Logger::LogWarning("The name was not changed: it " + *problem);
        return false;
    }
    Apply([&](PlayerData& d) { d.Name = name; });
    // Sent in the background; a name the backend never hears of stays changed here. Without a
    // frame loop (headless tools) no reply could ever arrive, so nothing is sent.
    if (Engine::Runtime::HasCurrent()) Engine::Spawn(PlayFab::PlayFabManager::UpdateName());
    return true;
}

void ProfileManager::IncreaseTotalGames() {
    Apply([](PlayerData& d) { ++d.TotalGames; });
}

// Wins and the streak move together, while TotalGames is left to its own call. A streak of 3
// becomes 4 here and falls to 0 when one of the other three players wins.
void ProfileManager::IncreaseGameWins() {
    Apply([](PlayerData& d) {
        ++d.GameWins;
        ++d.WinStreak;
    });
}

void ProfileManager::IncreasePlayer2Wins() {
    Apply([](PlayerData& d) {
        ++d.Player2Wins;
        d.WinStreak = 0;
    });
}

void ProfileManager::IncreasePlayer3Wins() {
    Apply([](PlayerData& d) {
        ++d.Player3Wins;
        d.WinStreak = 0;
    });
}

void ProfileManager::IncreasePlayer4Wins() {
    Apply([](PlayerData& d) {
        ++d.Player4Wins;
        d.WinStreak = 0;
    });
}

void ProfileManager::IncreasePawnCaptures() {
    Apply([](PlayerData& d) { ++d.PawnCaptures; });
}

void ProfileManager::AddDiceRolls(const DiceFaceCounts& rolls) {
    // Rolls that arrive before a save state is loaded are dropped, not kept for later.
    if (!SaveData::HasState()) return;
    SaveData::State().DiceRolls.Add(rolls);
    SaveData::SaveLocal();
}

DiceFaceCounts ProfileManager::LifetimeDiceRolls() {
    return SaveData::HasState() ? SaveData::State().DiceRolls : DiceFaceCounts{};
}

}  // namespace Kestrune
