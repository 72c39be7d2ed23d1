#pragma once
#include <string>

namespace Kestrune::DataPersistence {

// The player's name and play statistics.
struct PlayerData {
    std::string Name;  // the device name by default
    int TotalEarnings = 0;
    int TotalGames = 0;
    int GameWins = 0;  // won by seat One
    int Player2Wins = 0;
    int Player3Wins = 0;
    int Player4Wins = 0;
    int PawnCaptures = 0;
    int WinStreak = 0;
    int XP = 0;

    PlayerData();

    // GameWins of TotalGames in percent, halves to even (12.5 -> 12, 87.5 -> 88); 0 with no games.
    int WinPercentage() const;

    bool operator==(const PlayerData&) const = default;
};

}  // namespace Kestrune::DataPersistence
