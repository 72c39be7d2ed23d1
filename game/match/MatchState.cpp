#include "game/match/MatchState.h"

#include "game/match/Piece.h"

namespace Kestrune {

void MatchState::Begin(const Settings& settings) {
    ClearFlags();
    m_Settings = settings;
}

void MatchState::OnSceneUnload() {
    ClearFlags();
    m_Settings.reset();
}

void MatchState::ClearFlags() {
    CurrentPiece.Reset();
    WaitForBackOff = false;
    CollisionInProgress = false;
    LastMovedPiece.Reset();
    LastPieceKiller.Reset();
}

}  // namespace Kestrune
