#include "game/match/MatchSnapshotCapture.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "game/battle/PieceBomb.h"
#include "game/match/GameManager.h"
#include "game/match/MatchState.h"
#include "game/match/Piece.h"
#include "game/match/Player.h"
#include "game/persistence/MatchSnapshotStore.h"

namespace Kestrune {

using DataPersistence::MatchSnapshot;

namespace {

MatchSnapshot::PieceState PieceOf(const Piece& piece, Enums::GameMode mode) {
    MatchSnapshot::PieceState out;
    out.Cell = piece.GetSquaresMoved();
    if (mode != Enums::GameMode::Battle) return out;
    const PieceBomb* bomb = piece.PieceBombRef();
    if (!bomb) return out;
    if (bomb->IsCarrying()) {
        out.Bomb = MatchSnapshot::BombState::Armed;
    } else if (bomb->IsAvailable()) {
        out.Bomb = MatchSnapshot::BombState::Carried;
    } else if (const int cell = bomb->LaidCell(); cell > 0) {
        out.Bomb = MatchSnapshot::BombState::Laid;
        out.BombCell = cell;
    }
    return out;
}

}  // namespace

MatchSnapshot MatchSnapshotCapture::Take(const std::vector<Player*>& seats, int turn, bool sixBonusTaken,
                                         bool forceSix) {
    MatchState& match = MatchState::Get();
    MatchSnapshot s;
    if (const auto& settings = match.MatchSettings()) {
        s.Mode = settings->Mode;
        s.Type = settings->Type;
        s.Count = settings->Count;
        s.Color = settings->Color;
        s.FeePaid = settings->FeePaid;
    }
    for (size_t i = 0; i < seats.size(); ++i) {
        const Player& p = *seats[i];
        MatchSnapshot::Seat seat;
        seat.Id = p.Id;
        seat.Color = p.GetColor();
        if (p.IsBot()) seat.Bot = p.GetBotLevel();
        // Pieces brought home leave their seat's list: they are the ones missing. Each piece
        // keeps its own place, so a resumed match moves the same piece the trace knows.
        for (auto& piece : seat.Pieces) piece.Cell = MatchSnapshot::PathLength;
        for (Piece* piece : p.GetPieces())
            if (piece->Id() >= 0 && static_cast<size_t>(piece->Id()) < seat.Pieces.size())
                seat.Pieces[static_cast<size_t>(piece->Id())] = PieceOf(*piece, s.Mode);
        seat.SkipTurns = p.GetSkipTurns();
        seat.FreeTurnTaken = p.IsFreeTurnTaken();
        seat.ForcedSixDue = forceSix && static_cast<int>(i) == turn;
        seat.Score = p.GetScore();
        seat.Dice = match.CountsOf(p.Id);
        s.Seats.push_back(seat);
    }
    if (turn >= 0 && static_cast<size_t>(turn) < seats.size()) s.Turn = seats[static_cast<size_t>(turn)]->Id;
    s.ExtraTurnPending = sixBonusTaken;
    s.WaitForBackOff = match.WaitForBackOff;
    s.ClockSeconds = match.ClockSeconds();
    s.DiceRandom = match.Die.GetState();
    s.MatchRandom = Engine::Runtime::Current().GetRandom().GetState();
    return s;
}

void MatchSnapshotCapture::Write(const std::vector<Player*>& seats, int turn, bool sixBonusTaken, bool forceSix) {
    if (!MatchState::Get().MatchSettings()) return;
    DataPersistence::MatchSnapshotStore::Save(Take(seats, turn, sixBonusTaken, forceSix));
}

}  // namespace Kestrune
