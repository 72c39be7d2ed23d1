#include "game/match/MatchState.h"

#include <algorithm>

#include "game/match/Piece.h"
#include "rules/MatchSeeds.h"

namespace Kestrune {

void MatchState::Begin(const Settings& settings) {
    ClearFlags();
    m_Settings = settings;
    DiceCounts = {};
    // A seeded engine (replays, tests, the simulator) rolls the same dice again; otherwise the
    // dice start from the system's entropy.
    Engine::Runtime& engine = Engine::Runtime::Current();
    const uint64_t seed = engine.Options().seeded ? engine.GetRandom().Next() : DiceSource::SystemSeed();
    Die.Seed(seed);
    Bots.Seed(Rules::MatchSeeds::BotsFrom(seed));
    m_StartedAt = engine.GetTime().time;
}

double MatchState::ClockSeconds() const {
    return std::max(0.0, Engine::Runtime::Current().GetTime().time - m_StartedAt);
}

void MatchState::SetClockSeconds(double seconds) { m_StartedAt = Engine::Runtime::Current().GetTime().time - seconds; }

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
