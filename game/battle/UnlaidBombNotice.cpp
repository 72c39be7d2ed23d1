/*
 * Remembers the latest human arming and waits for one of three endings: a bomb laid by that seat
 * or the game's end clears it silently, while the next turn start shows a toast.
 */
#include "game/battle/UnlaidBombNotice.h"

#include <algorithm>

#include "game/battle/PieceBomb.h"
#include "game/match/BombArming.h"
#include "game/match/GameManager.h"
#include "game/match/GamePlay.h"
#include "game/match/Piece.h"
#include "game/match/Player.h"
#include "game/widgets/Toast.h"

namespace Kestrune {

void UnlaidBombNotice::OnEnable() {
    ListenWhileEnabled(BombArming::OnArmed.Subscribe([this](Player& seat, const std::vector<int>& pieces) {
        if (seat.IsBot()) return;
        m_Armed = seat.Id;
        m_ArmedPieces = pieces;
    }));
    ListenWhileEnabled(PieceBomb::OnPlaced.Subscribe([this](Piece& piece, Engine::GameObject&) {
        if (m_Armed && piece.GetOwner() == *m_Armed) m_Armed.reset();
    }));
    ListenWhileEnabled(GamePlay::OnTurnStart.Subscribe([this](Player*, bool) { TurnOver(); }));
    ListenWhileEnabled(GamePlay::OnGameEnd.Subscribe([this](Player*) { m_Armed.reset(); }));
}

void UnlaidBombNotice::TurnOver() {
    if (!m_Armed) return;
    m_Armed.reset();
    const Piece* moved = GameManager::GetLastMovedPiece();
    // With pieces 0 and 2 armed, a last move by 2 gives NoRoomText; a move by 1, or no moved
    // piece, gives NotLaidText.
    const bool armedOne = moved && std::find(m_ArmedPieces.begin(), m_ArmedPieces.end(), moved->Id()) != m_ArmedPieces.end();
    if (Toast* toast = Message.Get()) toast->Show(armedOne ? NoRoomText : NotLaidText);
}

}  // namespace Kestrune
