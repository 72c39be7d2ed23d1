/*
 * Keeps a piece's bomb drawing in step with the rules core, which holds the real state. Queries
 * read that state afresh, while arming, putting away and resuming change it first and then redraw.
 * Place differs: the core must already have laid the bomb. Laying moves the bomb object from
 * BombRef to m_LaidBomb, so the held and laid references don't overlap.
 */
#include "game/battle/PieceBomb.h"

#include "game/battle/Bomb.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/match/Piece.h"
#include "rules/MatchLayout.h"

namespace Kestrune {

using Rules::BombState;

namespace {

Rules::PieceRef RefOf(const Piece& piece) { return {static_cast<Rules::PlayerId>(piece.GetOwner()), piece.Id()}; }

}  // namespace

void PieceBomb::Awake() {
    if (Bomb* bomb = BombRef.Get()) bomb->GetGameObject().SetActive(false);
}

void PieceBomb::OnDestroy() { m_MarkPulse.Kill(); }

void PieceBomb::ShowMark(bool shown) {
    Engine::GameObject* mark = ArmedMark.Get();
    // Leaving early when nothing changes lets a running pulse continue instead of restarting on
    // every redraw.
    if (!mark || mark->ActiveSelf() == shown) return;
    // The old tween must stop before the scale is reset, or it would go on writing over it; the
    // new pulse then swings between 1 and 1.3.
    m_MarkPulse.Kill();
    mark->SetActive(shown);
    mark->GetTransform().SetLocalScale({1, 1, 1});
    if (shown)
        m_MarkPulse = Engine::DOScale(mark->GetTransform(), MarkPulseScale, MarkPulseSeconds)
                          .SetLoops(-1, Engine::LoopType::Yoyo)
                          .SetEase(Engine::Ease::InOutSine);
}

const Rules::PieceState* PieceBomb::State() const {
    const Piece* piece = GetComponent<Piece>();
    const MatchState* match = MatchState::Find();
    return piece && match ? match->CorePiece(piece->GetOwner(), piece->Id()) : nullptr;
}

bool PieceBomb::IsAvailable() const {
    const Rules::PieceState* s = State();
    return s && (s->Bomb == BombState::Carried || s->Bomb == BombState::Armed);
}

// Without a piece or match there is no state, and both this and IsAvailable are false; neither is
// simply the opposite of the other.
bool PieceBomb::IsPlaced() const { return State() && !IsAvailable(); }

LaidBomb* PieceBomb::LaidOnBoard() const { return m_LaidBomb.Get(); }

int PieceBomb::LaidCell() const {
    const Rules::PieceState* s = State();
    return s && s->Bomb == BombState::Laid ? s->BombCell : 0;
}

// As drawn: an armed bomb the rules laid as the move began is carried on until the walk ends.
bool PieceBomb::IsCarrying() const {
    const Bomb* bomb = BombRef.Get();
    return bomb && bomb->GetGameObject().ActiveSelf();
}

bool PieceBomb::IsArmed() const {
    const Rules::PieceState* s = State();
    return s && s->Bomb == BombState::Armed;
}

void PieceBomb::Draw() {
    if (Bomb* bomb = BombRef.Get(); bomb && bomb->GetGameObject().ActiveSelf() != IsArmed())
        bomb->GetGameObject().SetActive(IsArmed());
    ShowMark(BombRef.IsAlive() && IsArmed());
}

void PieceBomb::Show() {
    const Piece* piece = GetComponent<Piece>();
    // IsAvailable has already found a match, so Get is reached with one present. Draw follows even
    // if nothing was armed, and shows what the core says.
    if (piece && IsAvailable()) MatchState::Get().Core().Arm(RefOf(*piece).Seat, {piece->Id()});
    Draw();
}

void PieceBomb::Hide() {
    if (const Piece* piece = GetComponent<Piece>(); piece && IsArmed())
        Rules::MatchLayout::PutAway(MatchState::Get().CoreAsIs(), RefOf(*piece));
    Draw();
}

void PieceBomb::DrawLaid(Engine::Transform& cell) {
    Bomb* bomb = BombRef.Get();
    if (!bomb) return;
    bomb->GetGameObject().SetActive(true);
    bomb->PlaceBomb(cell);
    // Giving up the held reference makes IsCarrying false and turns a repeated Place or DrawLaid
    // into a no-op.
    BombRef.Reset();
    ShowMark(false);
    m_LaidBomb = bomb;
}

void PieceBomb::Place(Engine::Transform& parent) {
    if (!BombRef.IsAlive() || LaidCell() == 0) return;
    DrawLaid(parent);
    if (Piece* piece = GetComponent<Piece>()) OnPlaced.Raise(*piece, parent.GetGameObject());
}

void PieceBomb::LieAgain(Engine::Transform& cell, int squares) {
    // The state is written only when it differs, then read back, so the bomb is drawn only if the
    // core really has it on that square.
    if (const Piece* piece = GetComponent<Piece>(); piece && LaidCell() != squares)
        Rules::MatchLayout::Lay(MatchState::Get().CoreAsIs(), RefOf(*piece), squares);
    if (LaidCell() == squares) DrawLaid(cell);
}

void PieceBomb::Spend() {
    if (const Piece* piece = GetComponent<Piece>(); piece && State())
        Rules::MatchLayout::Spend(MatchState::Get().CoreAsIs(), RefOf(*piece));
    // Destroys a bomb still held; one already laid has left BombRef and is untouched here.
    if (Bomb* bomb = BombRef.Get()) Engine::GameObject::Destroy(&bomb->GetGameObject());
    BombRef.Reset();
    ShowMark(false);
}

}  // namespace Kestrune
