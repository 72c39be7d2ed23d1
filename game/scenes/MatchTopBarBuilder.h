#pragma once
#include "engine/core/GameObject.h"

namespace Kestrune {

class GameController;

// The match screen's top bar: the match clock, the in-match menu (settings, leave) behind its
// button, and the leave dialog above everything.
class MatchTopBarBuilder {
public:
    static void Build(Engine::GameObject* canvas, GameController* controller);
};

}  // namespace Kestrune
