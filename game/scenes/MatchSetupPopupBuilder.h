#pragma once
#include "engine/core/GameObject.h"

namespace Kestrune {

class EntryAdPopup;
class GameStartHandler;

// The match set-up popup ("Match Setup"): a row of choices per setting (mode, seats, colour),
// the entry fee, and Back / Play; with the entry advertisement offer ("Entry Ad") above it. To
// offer another setting, add a row to the list in Build: the panel grows with the rows.
class MatchSetupPopupBuilder {
public:
    static constexpr int SortingOrder = 50;

    // Both popups on canvases of their own, closed. `keepChoicesForNextMatch`: built in a match
    // scene, where the popup chooses the next match.
    static GameStartHandler* Build(bool keepChoicesForNextMatch = false);
    static EntryAdPopup* BuildEntryAdPopup();
};

}  // namespace Kestrune
