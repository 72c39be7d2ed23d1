#pragma once
#include <memory>

#include "engine/core/GameObject.h"
#include "game/inventory/BoardSettingsScriptable.h"

namespace Kestrune {

// The template of a board design in the match: its picture, and the 225 cells (named by their
// number) with their safe stars, bomb places, counters and colliders.
class MatchBoardBuilder {
public:
    static Engine::GameObject* Build(std::shared_ptr<const Scriptables::BoardSettingsScriptable> settings,
                                     Engine::GameObject* parent);
};

}  // namespace Kestrune
