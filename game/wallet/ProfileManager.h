#pragma once
#include <string>

#include "game/common/DiceFaceCounts.h"
#include "game/persistence/PlayerData.h"

namespace Kestrune {

// The one place that changes the player's name and statistics; every change is written at once.
class ProfileManager {
public:
    // The player record of the current save state (read afresh on each use).
    static DataPersistence::PlayerData& Data();
    // The same, or null while no save state has been loaded (headless tools, early start-up).
    static DataPersistence::PlayerData* TryData();

    // Saves the name and sends it to the backend; false, changing nothing, for a name that
    // PlayerName refuses (PlayerName::Problem says why, for the screen to show).
    static bool SetName(const std::string& name);
    static void IncreaseTotalGames();
    static void IncreaseGameWins();
    static void IncreasePlayer2Wins();
    static void IncreasePlayer3Wins();
    static void IncreasePlayer4Wins();
    static void IncreasePawnCaptures();
    // Adds one match's rolls of the player to the lifetime counts (kept on this device only);
    // does nothing while no save state has been loaded.
    static void AddDiceRolls(const DiceFaceCounts& rolls);
    // The lifetime counts; empty while no save state has been loaded.
    static DiceFaceCounts LifetimeDiceRolls();

private:
    template <typename Change>
    static void Apply(Change change);
};

}  // namespace Kestrune
