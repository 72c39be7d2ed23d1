#pragma once
#include <vector>

#include "engine/core/Ref.h"

namespace Kestrune {

class GameResultsPopup;
class GameStartHandler;
class Player;

// The results popup of the match screen ("Results"): a row per rank with the medal, portrait,
// name and reward; the celebration behind the panel (on "Results Layer"); Lobby and Next Match.
class MatchResultsBuilder {
public:
    static constexpr int SortingOrder = 40;

    static GameResultsPopup* Build(const std::vector<Engine::Ref<Player>>& seats, GameStartHandler* nextMatch);
};

}  // namespace Kestrune
