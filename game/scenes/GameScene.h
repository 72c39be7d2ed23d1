#pragma once
#include <memory>

#include "engine/core/Runtime.h"
#include "game/navigation/SceneNames.h"
#include "game/inventory/BoardSettingsScriptable.h"

namespace Kestrune {

// The match scene: the board turned to the local colour with its 225 cells, four seats around
// it, the top bar with the in-match menu and the match clock, and the match's managers. Its
// parts are built by MatchSeatBuilder, MatchTopBarBuilder, MatchBoardBuilder and PieceTemplate.
class GameScene {
public:
    static constexpr const char* Name = SceneNames::Game;

    // Scene values. A person gets 6 s to tap when a single piece can move (bots move within
    // 1-5 s of it). The overlap radius finds every piece standing on the cell where a move ends,
    // shrunk into a corner included (corner centres lie 24 units off), and none on the next cell.
    static constexpr float TimerDuration = 6.0f;
    static constexpr float CollisionRadius = 24.0f;
    static constexpr float PieceColliderRadius = 10.0f;
    static constexpr float BoardSize = 1020.0f;

    static void Register(Engine::Runtime& engine);
    static void Build();
};

}  // namespace Kestrune
