#include "game/battle/PieceBomb.h"

#include "game/battle/Bomb.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/match/Piece.h"

namespace Kestrune {

void PieceBomb::Awake() { Hide(); }

void PieceBomb::OnDestroy() { m_MarkPulse.Kill(); }

void PieceBomb::ShowMark(bool shown) {
    Engine::GameObject* mark = ArmedMark.Get();
    if (!mark || mark->ActiveSelf() == shown) return;
    m_MarkPulse.Kill();
    mark->SetActive(shown);
    mark->GetTransform().SetLocalScale({1, 1, 1});
    if (shown)
        m_MarkPulse = Engine::DOScale(mark->GetTransform(), MarkPulseScale, MarkPulseSeconds)
                          .SetLoops(-1, Engine::LoopType::Yoyo)
                          .SetEase(Engine::Ease::InOutSine);
}

bool PieceBomb::IsAvailable() const { return BombRef.IsAlive(); }

LaidBomb* PieceBomb::LaidOnBoard() const { return m_LaidBomb.Get(); }

int PieceBomb::LaidCell() const { return m_LaidBomb.IsAlive() ? m_LaidCell : 0; }

bool PieceBomb::IsCarrying() const {
    const Bomb* bomb = BombRef.Get();
    return bomb && bomb->GetGameObject().ActiveSelf();
}

void PieceBomb::Show() {
    if (Bomb* bomb = BombRef.Get(); bomb && !IsCarrying()) bomb->GetGameObject().SetActive(true);
    ShowMark(IsCarrying());
}

void PieceBomb::Hide() {
    if (Bomb* bomb = BombRef.Get()) bomb->GetGameObject().SetActive(false);
    ShowMark(false);
}

void PieceBomb::Place(Engine::Transform& parent) {
    Bomb* bomb = BombRef.Get();
    if (!bomb || !IsCarrying()) return;
    bomb->PlaceBomb(parent);
    BombRef.Reset();
    ShowMark(false);
    m_IsPlaced = true;
    m_LaidBomb = bomb;
    // Where the bomb lies on this piece's path, found from the cell itself: a piece sent home on
    // the cell it lays on has already left it.
    if (const Piece* piece = GetComponent<Piece>()) {
        m_LaidCell = piece->GetSquaresMoved();
        for (int k = 1; k <= piece->GetPathLength(); ++k)
            if (const Engine::GameObject* cell = piece->CellAt(k); cell && &cell->GetTransform() == &parent) {
                m_LaidCell = k;
                break;
            }
    }
    if (Piece* piece = GetComponent<Piece>()) OnPlaced.Raise(*piece, parent.GetGameObject());
}

void PieceBomb::LieAgain(Engine::Transform& cell, int squares) {
    Bomb* bomb = BombRef.Get();
    if (!bomb) return;
    bomb->GetGameObject().SetActive(true);
    bomb->PlaceBomb(cell);
    BombRef.Reset();
    ShowMark(false);
    m_IsPlaced = true;
    m_LaidBomb = bomb;
    m_LaidCell = squares;
}

void PieceBomb::Spend() {
    if (Bomb* bomb = BombRef.Get()) Engine::GameObject::Destroy(&bomb->GetGameObject());
    BombRef.Reset();
    ShowMark(false);
    m_IsPlaced = true;
}

}  // namespace Kestrune
