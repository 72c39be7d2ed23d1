/*
 * Lets the rules core make a bot's decisions about the pieces of the scene. Each question builds a
 * temporary rules state with ViewOf, passes it to Rules::BotChoice with piece ids, and turns the
 * answer back into scene terms. The casts between the two sets of enums rely on both numbering
 * their values alike.
 */
#include "game/match/BotStrategy.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "game/match/MatchState.h"
#include "game/match/Piece.h"
#include "game/match/Square.h"
#include "rules/BotChoice.h"

namespace Kestrune {

using Engine::GameObject;
using Enums::BotLevel;

namespace {

Rules::BotLevel LevelOf(BotLevel level) { return static_cast<Rules::BotLevel>(level); }
Rules::PlayerId SeatOf(Enums::PlayerId id) { return static_cast<Rules::PlayerId>(id); }

// Piece ids repeat from seat to seat, so the owner must match as well.
bool Names(const Piece* p, Rules::PlayerId seat, int piece) { return p->Id() == piece && SeatOf(p->GetOwner()) == seat; }

// The rules' state as a bot sees it: the board's pieces and the movers where they stand (the
// others out of play), every bomb laid, and the movers' seat to move by their token.
Rules::MatchState ViewOf(const BotStrategy::Board& board, const std::vector<const Piece*>& movers) {
    // A copy, so the changes below never reach the running match.
    Rules::MatchState view = MatchState::Get().Core();
    for (auto& seat : view.Seats)
        for (int i = 0; i < Rules::SeatState::Pieces; ++i) {
            auto named = [&](const Piece* p) { return Names(p, seat.Id, i); };
            const bool seen = std::any_of(board.Pieces.begin(), board.Pieces.end(), named) ||
                              std::any_of(movers.begin(), movers.end(), named);
            // A piece neither on the board nor among the movers is put at the end of the path.
            // CanArmOnto passes an empty board, so there every piece but the chosen one is moved
            // there.
            if (!seen) seat.Piece[static_cast<size_t>(i)].Squares = Rules::Board::PathLength;
        }
    // Only the first mover sets the turn and token, so all movers must share one seat and one
    // roll. Danger passes none and keeps the core's own turn.
    const Piece* mover = movers.empty() ? nullptr : movers.front();
    if (mover)
        for (size_t s = 0; s < view.Seats.size(); ++s)
            if (view.Seats[s].Id == SeatOf(mover->GetOwner())) {
                view.TurnIndex = static_cast<int>(s);
                view.Seats[s].Token = mover->GetCurrentToken();
            }
    return view;
}

}  // namespace

double BotStrategy::Danger(BotLevel level, const GameObject* cell, Enums::PlayerId owner, const Board& board) {
    return Rules::BotChoice::Danger(LevelOf(level), ViewOf(board, {}), Square::NumberOf(cell), SeatOf(owner));
}

double BotStrategy::Score(BotLevel level, const Piece& piece, const Board& board) {
    return Rules::BotChoice::Score(LevelOf(level), ViewOf(board, {&piece}), piece.Id());
}

Piece* BotStrategy::ChooseMove(BotLevel level, const std::vector<Piece*>& movable, const Board& board,
                               Rules::RandomStream& random) {
    if (movable.empty()) return nullptr;
    std::vector<int> ids;
    for (const Piece* p : movable) ids.push_back(p->Id());
    const std::vector<const Piece*> movers(movable.begin(), movable.end());
    const int chosen = Rules::BotChoice::ChooseMove(LevelOf(level), ViewOf(board, movers), ids, random);
    for (Piece* p : movable)
        if (p->Id() == chosen) return p;
    // Reached when the returned id matches no movable piece; a non-empty list therefore still
    // yields a move.
    return movable.front();
}

bool BotStrategy::WantsBomb(BotLevel level, const Piece& chosen, const Board& board) {
    return Rules::BotChoice::WantsBomb(LevelOf(level), ViewOf(board, {&chosen}), chosen.Id());
}

bool BotStrategy::CanArmOnto(const Piece& chosen) {
    return Rules::BotChoice::CanArmOnto(ViewOf({}, {&chosen}), chosen.Id());
}

}  // namespace Kestrune
