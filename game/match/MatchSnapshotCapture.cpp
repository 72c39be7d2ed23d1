#include "game/match/MatchSnapshotCapture.h"

#include <array>

#include "engine/core/Runtime.h"
#include "game/match/AvatarView.h"
#include "game/match/Dice.h"
#include "game/match/SeatBombs.h"
#include "game/match/GameManager.h"
#include "game/match/MatchState.h"
#include "game/match/Piece.h"
#include "game/match/Player.h"

namespace Kestrune {

using DataPersistence::MatchSnapshot;

namespace {

// The piece as the rules core has it (a snapshot is taken with every move resolved).
MatchSnapshot::PieceState PieceOf(const Piece& piece) {
    MatchSnapshot::PieceState out;
    out.Cell = piece.GetSquaresMoved();
    const Rules::PieceState* core = MatchState::Get().CorePiece(piece.GetOwner(), piece.Id());
    if (!core) return out;
    out.Cell = core->Squares;
    out.Bomb = static_cast<MatchSnapshot::BombState>(core->Bomb);
    out.BombCell = core->Bomb == Rules::BombState::Laid ? core->BombCell : 0;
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
        // Each piece under its own number: pieces brought home leave their seat's list, and
        // the ones still in it must not move up into their places.
        std::array<bool, MatchSnapshot::PiecesPerSeat> inPlay{};
        for (Piece* piece : p.GetPieces()) {
            const int k = piece->Id();
            if (k < 0 || k >= MatchSnapshot::PiecesPerSeat) continue;
            seat.Pieces[static_cast<size_t>(k)] = PieceOf(*piece);
            inPlay[static_cast<size_t>(k)] = true;
        }
        for (Piece* piece : Engine::Runtime::Current().FindObjectsOfType<Piece>(true)) {
            const int k = piece->Id();
            if (piece->GetOwner() != p.Id || k < 0 || k >= MatchSnapshot::PiecesPerSeat) continue;
            if (inPlay[static_cast<size_t>(k)]) continue;
            // Home; a bomb it laid on the way still lies on the board.
            MatchSnapshot::PieceState home = PieceOf(*piece);
            if (home.Bomb != MatchSnapshot::BombState::Laid) home = {};
            home.Cell = MatchSnapshot::PathLength;
            seat.Pieces[static_cast<size_t>(k)] = home;
            inPlay[static_cast<size_t>(k)] = true;
        }
        for (size_t k = 0; k < seat.Pieces.size(); ++k)
            if (!inPlay[k]) seat.Pieces[k] = {MatchSnapshot::PathLength};
        // A pass-and-play Battle seat's stock lasts the match; against bots it is the stored one.
        if (GameManager::MatchRules().HasMatchBombStock())
            if (const SeatBombs* button = p.GetBombsButton())
                if (const auto left = button->BombsLeft()) seat.BombsLeft = *left;
        // A resumed turn keeps the arming it had paid for, should it be broken off again.
        if (const SeatBombs* button = p.GetBombsButton())
            seat.BombPaid = button->HasPrepaidArming() && static_cast<int>(i) == turn;
        seat.SkipTurns = p.GetSkipTurns();
        seat.FreeTurnTaken = p.IsFreeTurnTaken();
        seat.ForcedSixDue = forceSix && static_cast<int>(i) == turn;
        if (const Piece* last = GameManager::GetLastMovedPiece(); last && last->GetOwner() == p.Id && last->IsAtEnd())
            seat.HomeRollDue = true;
        seat.Score = p.GetScore();
        seat.Dice = match.CountsOf(p.Id);
        if (const Dice* dice = p.PlayerDice.Get()) {
            seat.DiceDesign = dice->DesignId();
            seat.LastFace = dice->LastFace();
        }
        if (const AvatarView* avatar = p.GetAvatar()) seat.Face = avatar->FaceNumber();
        s.Seats.push_back(seat);
    }
    if (turn >= 0 && static_cast<size_t>(turn) < seats.size()) s.Turn = seats[static_cast<size_t>(turn)]->Id;
    s.ExtraTurnPending = sixBonusTaken;
    s.WaitForBackOff = match.WaitForBackOff;
    s.ClockSeconds = match.ClockSeconds();
    s.DiceRandom = match.Die.GetState();
    s.MatchRandom = Engine::Runtime::Current().GetRandom().GetState();
    s.BotsRandom = match.Bots.GetState();
    if (match.Record.Complete) s.MoveLog = match.Record.Log.Write();
    s.ServerMatchId = match.Record.ServerMatchId.value_or("");
    s.EntryAdToken = match.Record.EntryAdToken;
    return s;
}

}  // namespace Kestrune
