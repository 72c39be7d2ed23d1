/*
 * Holds what one match shares and joins the rules core to the scene's pieces and cells. Begin
 * clears what the last match left, then sets up the core, the two random streams and the record.
 * Follow queues the core's events that are drawn later, and TakeDecided and TakeNextTurn remove
 * them as the drawing reaches them. The scene's pieces and cells are looked up on first need and
 * kept until ClearFlags, which runs at Begin and at scene unload.
 */
#include "game/match/MatchState.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/match/Piece.h"
#include "game/match/Square.h"
#include "rules/MatchSeeds.h"

namespace Kestrune {

// The casts go by number, so the enumerators of Enums and Rules must keep equal values.
Rules::MatchSettings MatchState::RulesSettings(const Settings& settings) {
    Rules::MatchSettings rules;
    rules.Mode = static_cast<Rules::GameMode>(settings.Mode);
    rules.Type = static_cast<Rules::GameType>(settings.Type);
    rules.Color = static_cast<Rules::PlayerColor>(settings.Color);
    rules.Count = static_cast<int>(settings.Count);
    rules.Bots = static_cast<Rules::BotLevel>(settings.Bots);
    if (settings.SeatOneBot) rules.SeatOneBot = static_cast<Rules::BotLevel>(*settings.SeatOneBot);
    return rules;
}

void MatchState::Begin(const Settings& settings) {
    ClearFlags();
    m_Settings = settings;
    const Rules::MatchSettings rules = RulesSettings(settings);
    m_Core = Rules::MatchState(rules);
    DiceCounts = {};
    // A seeded engine (replays, tests, the simulator) rolls the same dice again; otherwise the
    // dice start from the system's entropy.
    Engine::Runtime& engine = Engine::Runtime::Current();
    // A match the server started rolls the dice the server fixed for it.
    const uint64_t seed = settings.ServerDieSeed ? *settings.ServerDieSeed
                          : engine.Options().seeded ? engine.GetRandom().Next()
                                                    : DiceSource::SystemSeed();
    Die.Seed(seed);
    Bots.Seed(Rules::MatchSeeds::BotsFrom(seed));
    Record = {};
    // The log must name the same seeds that Die and Bots were given above, or playing it again
    // would draw other numbers.
    Record.Log = {rules, Rules::MoveLog::RulesVersion, seed, Rules::MatchSeeds::BotsFrom(seed), {}};
    Record.ServerMatchId = settings.ServerMatchId;
    Record.EntryAdToken = settings.EntryAdToken;
    m_StartedAt = engine.GetTime().time;
}

double MatchState::ClockSeconds() const {
    return std::max(0.0, Engine::Runtime::Current().GetTime().time - m_StartedAt);
}

// Moves the start back: 90 s set at engine time 20 puts m_StartedAt at -70, and ClockSeconds goes
// on from 90. Call it after Begin, which resets the start to the current time.
void MatchState::SetClockSeconds(double seconds) { m_StartedAt = Engine::Runtime::Current().GetTime().time - seconds; }

// The record, the dice counts and both random streams stay as they are until the next Begin
// replaces them.
void MatchState::OnSceneUnload() {
    ClearFlags();
    m_Settings.reset();
}

void MatchState::ClearFlags() {
    CurrentPiece.Reset();
    WaitForBackOff = false;
    CollisionInProgress = false;
    m_Core = {};
    m_Pieces.clear();
    m_Cells.clear();
    m_Decided.clear();
}

const std::vector<Engine::Ref<Piece>>& MatchState::ScenePieces() const {
    // An empty list counts as not searched yet, so a call made before the pieces exist does not
    // fix an empty result.
    if (m_Pieces.empty())
        for (Piece* piece : Engine::Runtime::Current().FindObjectsOfType<Piece>(true)) m_Pieces.emplace_back(piece);
    return m_Pieces;
}

// The board design's cells as the scene has them: the safe ones and those a bomb may lie on.
void MatchState::ReadCells() {
    if (m_Cells.empty())
        for (Square* square : Engine::Runtime::Current().FindObjectsOfType<Square>(true)) try {
                // The object's name gives the cell number; a name that does not begin with one
                // makes stoi throw, and that square is left out.
                m_Cells.push_back({Engine::Ref<Square>(square), std::stoi(square->GetGameObject().Name())});
            } catch (const std::exception&) {
            }
    std::vector<int> safe, bombs;
    // The tag and the bomb flag are read again at each call, so a square changed during the match
    // reaches the core at the next Core().
    for (const SceneCell& c : m_Cells)
        if (const Square* square = c.Cell.Get()) {
            if (square->GetGameObject().CompareTag("Safe")) safe.push_back(c.Number);
            if (square->CanPlaceABomb) bombs.push_back(c.Number);
        }
    if (safe.empty() && bombs.empty()) return;  // no board laid out yet: the standard one
    // Sorted so that the order in which the scene lists its squares does not count as a change and
    // rebuild the board.
    std::sort(safe.begin(), safe.end());
    std::sort(bombs.begin(), bombs.end());
    if (safe != m_Core.Cells.SafeCells() || bombs != m_Core.Cells.BombCells()) m_Core.Cells = Rules::Board(safe, bombs);
}

Rules::MatchState& MatchState::Core() {
    if (Engine::Runtime::HasCurrent()) ReadCells();
    return m_Core;
}

// The result points into m_Core, so don't keep it past Begin or a scene unload, which replace the
// core.
const Rules::PieceState* MatchState::CorePiece(Enums::PlayerId seat, int piece) const {
    const Rules::SeatState* s = m_Core.FindSeat(static_cast<Rules::PlayerId>(seat));
    if (!s || piece < 0 || piece >= Rules::SeatState::Pieces) return nullptr;
    return &s->Piece[static_cast<size_t>(piece)];
}

void MatchState::Follow(const Rules::MatchEvents& events) {
    using Kind = Rules::MatchEvent::Kind;
    // Other kinds are dropped here. The order is kept, as TakeDecided gives the oldest match
    // first.
    for (const Rules::MatchEvent& e : events)
        if (e.What == Kind::Capture || e.What == Kind::Explode || e.What == Kind::Lay || e.What == Kind::Turn ||
            e.What == Kind::End)
            m_Decided.push_back(e);
}

std::optional<Rules::MatchEvent> MatchState::TakeDecided(Rules::MatchEvent::Kind kind, Enums::PlayerId seat, int piece) {
    for (auto it = m_Decided.begin(); it != m_Decided.end(); ++it)
        if (it->What == kind && it->Seat == static_cast<Rules::PlayerId>(seat) && (piece < 0 || it->Piece == piece)) {
            // Copied before the erase, which invalidates the iterator.
            Rules::MatchEvent e = *it;
            m_Decided.erase(it);
            return e;
        }
    return std::nullopt;
}

// Take the captures, explosions and laid bombs still to be shown before calling this: once a turn
// or end is found the whole queue goes, including events behind it. With neither queued, nothing
// is removed.
std::optional<Rules::MatchEvent> MatchState::TakeNextTurn() {
    using Kind = Rules::MatchEvent::Kind;
    for (auto it = m_Decided.begin(); it != m_Decided.end(); ++it)
        if (it->What == Kind::Turn || it->What == Kind::End) {
            Rules::MatchEvent e = *it;
            // What was left undrawn belonged to the turn now over.
            m_Decided.clear();
            return e;
        }
    return std::nullopt;
}

Piece* MatchState::PieceOf(const std::optional<Rules::PieceRef>& ref) const {
    if (!ref || !Engine::Runtime::HasCurrent()) return nullptr;
    // Entries whose reference gives null are passed over, so a piece that is gone is not matched.
    for (const auto& r : ScenePieces())
        if (Piece* piece = r.Get(); piece && piece->Id() == ref->Piece && static_cast<Rules::PlayerId>(piece->GetOwner()) == ref->Seat)
            return piece;
    return nullptr;
}

}  // namespace Kestrune
