/*
 * Plays a token's move on the board: the rules core decides the outcome first, then tweens show
 * it. Tap and StartMove lead to Move, which passes the core's events to MatchState::Follow and
 * builds a walk whose last callback is MoveComplete. That takes the decided events back through
 * TakeDecided to set off a bomb, send a victim home or draw a laid bomb. The square count
 * m_CurrentSquareIdx is the state these steps share, and it is set while a walk is built, ahead of
 * the picture. Configure must come before a move, since it supplies the path and the yard place.
 */
#include "game/match/Piece.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/match/CarriedBomb.h"
#include "game/match/GameManager.h"
#include "game/match/LaidBomb.h"
#include "game/match/GamePlay.h"
#include "game/match/MatchPhysics.h"
#include "game/match/TrailView.h"
#include "game/wallet/ProfileManager.h"
#include "rules/MatchLayout.h"

namespace Kestrune {

using namespace Engine;

void Piece::Awake() {
    GetTransform().SetLocalScale(GetOriginalScale());
    SetTappable(false);
    if (auto* button = GetComponent<Button>()) {
        // The listener looks the piece up through a Ref at each click, so a click that outlives
        // the piece does nothing.
        Ref<Piece> self(this);
        button->onClick.AddListener([self] {
            if (Piece* p = self.Get()) p->Tap();
        });
    }
}

// The walk and the flight home hold a bare this in their callbacks, so their tweens must end with
// the piece. The highlight's tweens run on the wrapper and the picture, hence three targets.
void Piece::OnDestroy() {
    m_HighlightDelay.Cancel();
    Tweens::KillTweensOf(&GetGameObject());
    if (GameObject* wrapper = WrapperObject.Get()) Tweens::KillTweensOf(wrapper);
    if (GameObject* image = PieceImage.Get()) Tweens::KillTweensOf(image);
    m_Path.reset();
}

RectTransform* Piece::GetRectTransform() const { return GetGameObject().GetRectTransform(); }

CarriedBomb* Piece::PieceBombRef() const { return GetComponent<CarriedBomb>(); }

// Asks the rules with a scratch state that holds just the square count; the core's own piece is
// not read or changed.
int Piece::GetPendingSteps() const {
    Rules::PieceState state;
    state.Squares = m_CurrentSquareIdx;
    return Rules::MatchState::StepsFor(state, m_CurrentToken);
}

GameObject* Piece::GetTargetSquare() const {
    const int length = GetPathLength();
    if (length == 0) return nullptr;
    // With 5 squares moved and 3 pending steps the index is 5 + 3 - 1 = 7, the cell of the eighth
    // square. The clamp keeps a yard piece or an overlong move on the path.
    const int position = std::clamp(m_CurrentSquareIdx + GetPendingSteps() - 1, 0, length - 1);
    return (*m_Path)[static_cast<size_t>(position)].Get();
}

// Takes a zero-based path index, one less than the squares moved. Without a cell it answers with
// the piece's present position, so a tween always has a target.
Vec3 Piece::CellPosition(int pathPosition) const {
    if (m_Path && pathPosition >= 0 && pathPosition < GetPathLength())
        if (GameObject* cell = (*m_Path)[static_cast<size_t>(pathPosition)].Get()) return cell->GetTransform().Position();
    return GetTransform().Position();
}

void Piece::Configure(const PieceConfiguration& c) {
    m_Id = c.Id;
    m_Path = c.Path;
    m_Color = c.Color;
    m_Player = c.Owner;
    m_HolderPosition = c.HolderPosition;
    if (TrailView* trail = ParticleController.Get()) {
        trail->SetParticleColor(c.Color);
        trail->SetEnabled(false);
    }
    if (GameObject* image = PieceImage.Get()) {
        if (auto* img = image->GetComponent<Image>(); img && c.Sprite.Sprite) {
            img->SetSprite(c.Sprite.Sprite);
            img->SetNativeSize();
        }
        image->GetTransform().SetLocalPosition(c.IconPosition);
    }
    if (RectTransform* rect = GetRectTransform()) rect->SetSize(c.IconSize);
    if (LaidBomb* bomb = BombRef.Get()) bomb->SetColor(c.Color);
    // Nothing on a yard place is ever met or counted: the collider joins once the piece is out.
    SetColliderEnabled(!IsAtBase());
}

// An enabled piece keeps its first token: a new one is taken up only after Deactivate, which
// Player::OnRoll calls before activating.
void Piece::ActivateWithToken(int token) {
    if (m_PieceEnabled) return;
    m_CurrentToken = token;
    StartHighlight();
    m_PieceEnabled = true;
    SetTappable(!m_IsBotPiece);
}

// Does not stop a walk: the seat calls this on MoveStart for the moving piece too.
void Piece::Deactivate() {
    m_PieceEnabled = false;
    StopHighlight();
    SetTappable(false);
}

// The whole piece as drawn takes the tap (its base and its picture, head included), and only
// while the piece may move: a piece that cannot move lets the tap through to one below it, so
// among pieces sharing a cell the movable one drawn on top gets it.
void Piece::SetTappable(bool tappable) {
    m_Tappable = tappable;
    for (Graphic* g : GetGameObject().GetComponents<Graphic>()) g->raycastTarget = tappable;
    if (GameObject* image = PieceImage.Get())
        for (Graphic* g : image->GetComponents<Graphic>()) g->raycastTarget = tappable;
    if (GameObject* area = HitArea.Get())
        for (Graphic* g : area->GetComponents<Graphic>()) g->raycastTarget = tappable;
    if (tappable) FitHitArea();
}

// The piece's drawn scale changes (a shared cell, the arranger's tween): the area follows it.
void Piece::Update() {
    if (m_Tappable) FitHitArea();
}

void Piece::FitHitArea() {
    GameObject* area = HitArea.Get();
    auto* base = GetComponent<Graphic>();
    if (!area || !area->GetRectTransform() || !base) return;
    const Rect local = base->LocalRect();
    const Quad drawn = base->ToCanvas(local, DrawContext{});
    const float height = std::abs(drawn.tl.y - drawn.bl.y);
    if (local.height <= 0 || height <= 0) return;
    // Converts the fingertip from canvas units to the piece's own. A piece 46 high drawn at 23
    // needs 110 * 46 / 23 = 220 local units; one drawn larger than a fingertip keeps its own
    // height.
    const float side = std::max(local.height, FingertipSide * local.height / height);
    RectTransform* rect = area->GetRectTransform();
    if (std::abs(rect->Size().x - side) > 0.01f) rect->SetSize({side, side});
    // Alone, centred on the piece; in a shared cell, from the piece outward into its corner.
    const float reach = (side - local.height) / 2;
    // With side 220 and height 46 the reach is 87, so an outward of {1, -1} shifts the area by
    // {87, -87} and the extra size falls towards that corner.
    const Vec3 at{m_Outward.x * reach, m_Outward.y * reach, 0};
    if (rect->LocalPosition() != at) rect->SetLocalPosition(at);
}

// Bots are turned away here and not in StartMove, because the seat's timed moves go through
// StartMove.
void Piece::Tap() {
    if (m_IsBotPiece) return;
    StartMove();
}

void Piece::StartMove() {
    if (!m_PieceEnabled || m_PieceMoving) return;
    StopHighlight();
    Move();
}

void Piece::SetSortingOrder(int order) {
    if (auto* canvas = GetComponent<Canvas>()) canvas->sortingOrder = order;
}

void Piece::SetColliderEnabled(bool enabled) { MatchPhysics::SetColliderEnabled(GetGameObject(), enabled); }

void Piece::Move() {
    if (m_PieceMoving) return;
    // The rules decide the move at once; the walk, and what it meets, follows. A move the rules
    // refuse throws before anything here has changed.
    MatchState& match = MatchState::Get();
    const Rules::MatchEvents decided = match.Core().Move(m_Id);
    match.Follow(decided);
    // The pending steps are the fallback; a Move event from the rules overrides them with its own
    // end square.
    int to = m_CurrentSquareIdx + GetPendingSteps();
    for (const Rules::MatchEvent& e : decided)
        if (e.What == Rules::MatchEvent::Kind::Move) to = e.To;
    m_PieceMoving = true;
    // A person's move is what the match's log keeps; the bots' follow from their stream.
    if (!m_IsBotPiece) MatchState::Get().Record.Move(GetOwner(), Id());
    SetSortingOrder(3);
    Tweens::KillTweensOf(&GetGameObject());
    GamePlay::SetCurrentPiece(this);
    SetColliderEnabled(false);
    const int steps = to - m_CurrentSquareIdx;
    // Raised before the count advances, so listeners still read the square the piece leaves.
    MoveStart.Raise(this);

    Transform& t = GetTransform();
    Sequence walk = Tweens::NewSequence(&GetGameObject());
    for (int i = 0; i < steps && m_CurrentSquareIdx < GetPathLength(); ++i) {
        walk.AppendCallback([this] { OnPieceMove.Raise(GetTransform().Position()); });
        // The count before a step is the index of the cell it goes to: from 3 to 5 squares the
        // walk visits indexes 3 and 4, and the count ends at 5.
        walk.Append(DOMove(t, CellPosition(m_CurrentSquareIdx), StepDuration).SetEase(Ease::Linear));
        ++m_CurrentSquareIdx;  // counted while the walk is built
        walk.AppendInterval(StepPause);
    }
    walk.AppendCallback([this] { MoveComplete(); });
}

// Ends both a walk and a flight home. After a capture the capturer's MoveEnd is held back, and the
// victim's own pass through here raises MoveEnd on the victim.
void Piece::MoveComplete() {
    m_PieceMoving = false;
    // Cleared before CheckCollision, which may set it again for this move.
    MatchState::Get().CollisionInProgress = false;
    SetSortingOrder(2);
    SetColliderEnabled(!IsAtBase());
    // GetCurrentIndex gives 0 in the yard as well as on the first square, so a piece sent home
    // records the first path cell.
    if (m_Path && GetPathLength() > 0) m_CurrentSquare = (*m_Path)[static_cast<size_t>(GetCurrentIndex())];
    if (RectTransform* rect = GetRectTransform()) m_AnchorPosition = rect->AnchoredPosition();

    const bool collided = CheckCollision();
    const bool atEnd = IsAtEnd();
    const Vec3 position = GetTransform().Position();
    if (atEnd && EndEffect) {
        if (GameObject* effect = Kestrune::Engine::Runtime::Current().Instantiate(EndEffect, GetGameObject().Parent()))
            effect->GetTransform().SetPosition(position);
    }
    // Must precede MoveEnd: the seat's handler then hides the bomb holders of a seat that does not
    // lay from its button.
    LayOwnBomb();
    if (atEnd) {
        OnPieceAtEnd.Raise(position);
        OnPieceFinished.Raise(*this);
    }
    // After a capture the move is resolved when the victim is back in its yard.
    if (!collided) MoveEnd.Raise(this);
}

// What the move's end meets is what the rules decided when it started: a bomb that goes off, or
// a lone enemy sent home.
bool Piece::CheckCollision() {
    // Covers the arrival of a captured piece, which meets nothing in its yard.
    if (IsAtBase()) return false;
    MatchState& match = MatchState::Get();
    using Kind = Rules::MatchEvent::Kind;
    // An explosion goes before a capture, and its result is final: if the bomb cannot go off, no
    // capture is tried.
    if (const auto e = match.TakeDecided(Kind::Explode, m_Player, m_Id))
        return ExplodeBombOf(match.PieceOf(Rules::PieceRef{e->Other, e->OtherPiece}));
    // While a piece is flying home MoveToHome would ignore a second victim, so none is looked for.
    if (GamePlay::WaitForBackOff()) return false;
    const auto e = match.TakeDecided(Kind::Capture, m_Player, m_Id);
    Piece* victim = e ? match.PieceOf(Rules::PieceRef{e->Other, e->OtherPiece}) : nullptr;
    if (!victim) return false;
    Capture(*victim);
    return true;
}

bool Piece::ExplodeBombOf(const Piece* owner) {
    const CarriedBomb* holder = owner ? owner->PieceBombRef() : nullptr;
    LaidBomb* bomb = holder ? holder->LaidOnBoard() : nullptr;
    if (!bomb || !bomb->CanExplode(this)) return false;
    MatchState::Get().CollisionInProgress = true;
    bomb->Trigger(*this);
    return true;
}

void Piece::Capture(Piece& victim) {
    MatchState::Get().CollisionInProgress = true;
    victim.HideOwnBomb();
    const Vec3 at = victim.GetTransform().Position();
    OnPieceReset.Raise(at);
    if (HitEffect)
        if (GameObject* effect = Kestrune::Engine::Runtime::Current().Instantiate(HitEffect, victim.GetGameObject().Parent()))
            effect->GetTransform().SetPosition(at);
    victim.MoveToHome(false);
    if (m_Player == Enums::PlayerId::One && ProfileManager::TryData()) ProfileManager::IncreasePawnCaptures();
    OnPieceCaptured.Raise(*this, victim);
}

void Piece::MoveToHome(bool enableMoveEffect) {
    // One flight at a time for the whole match; a refused call changes nothing and raises no
    // MoveEnd.
    if (GamePlay::WaitForBackOff()) return;
    SetColliderEnabled(false);
    if (TrailView* trail = ParticleController.Get()) trail->SetEnabled(enableMoveEffect);
    Tweens::KillTweensOf(&GetGameObject());
    m_PieceMoving = false;
    GamePlay::SetWaitForBackOff(true);

    Transform& t = GetTransform();
    Sequence back = Tweens::NewSequence(&GetGameObject());
    // Retraces the path from the piece's own cell: 5 squares moved gives indexes 4 down to 0, then
    // the yard, six hops of 0.05 s or 0.3 s in all.
    for (int position = m_CurrentSquareIdx - 1; position >= 0; --position)
        back.Append(DOMove(t, CellPosition(position), HomeHopDuration).SetEase(Ease::Linear));
    // Zeroed after the loop has read it and before the flight plays, so IsAtBase is already true
    // for OnPieceCaptured listeners and on landing.
    m_CurrentSquareIdx = 0;
    back.Append(DOMove(t, m_HolderPosition, HomeHopDuration).SetEase(Ease::Linear));
    back.AppendCallback([this] {
        GamePlay::SetWaitForBackOff(false);
        if (TrailView* trail = ParticleController.Get()) trail->SetEnabled(false);
        MoveComplete();
    });
}

// The cast relies on both PlayerId enums numbering the seats alike.
Rules::PieceRef Piece::RulesRef() const { return {static_cast<Rules::PlayerId>(m_Player), m_Id}; }

void Piece::PlaceBomb() {
    CarriedBomb* holder = PieceBombRef();
    if (!holder || !holder->IsCarrying() || IsAtBase()) return;
    // The rules lay first, because DrawLaidBomb finds the cell through the holder's LaidCell.
    Rules::MatchLayout::Lay(MatchState::Get().CoreAsIs(), RulesRef(), m_CurrentSquareIdx);
    DrawLaidBomb();
}

void Piece::DrawLaidBomb() {
    CarriedBomb* holder = PieceBombRef();
    GameObject* cell = holder ? CellAt(holder->LaidCell()) : nullptr;
    if (cell) holder->Place(cell->GetTransform());
}

// A piece lays as it stops, where the rules laid it, unless its seat lays from its bombs button
// once it has heard the move end.
void Piece::LayOwnBomb() {
    MatchState& match = MatchState::Get();
    // Returns without taking the Lay event, which Player::AfterMoveBombs takes for such a seat.
    if (match.CoreAsIs().Settings.LaysFromButton(RulesRef().Seat)) return;
    if (match.TakeDecided(Rules::MatchEvent::Kind::Lay, m_Player, m_Id)) DrawLaidBomb();
}

void Piece::HideOwnBomb() {
    if (CarriedBomb* holder = PieceBombRef()) holder->Hide();
}

void Piece::ResetAnchorPosition() {
    if (RectTransform* rect = GetRectTransform()) rect->SetAnchoredPosition(m_AnchorPosition);
}

void Piece::PlaceAt(int squaresMoved) {
    Tweens::KillTweensOf(&GetGameObject());
    m_PieceMoving = false;
    m_CurrentSquareIdx = std::clamp(squaresMoved, 0, GetPathLength());
    MatchState& match = MatchState::Get();
    if (match.CorePiece(m_Player, m_Id)) Rules::MatchLayout::Place(match.CoreAsIs(), RulesRef(), m_CurrentSquareIdx);
    // Count 0 is the yard and count 1 is path index 0, hence the minus one. No move events are
    // raised.
    GetTransform().SetPosition(m_CurrentSquareIdx == 0 ? m_HolderPosition : CellPosition(m_CurrentSquareIdx - 1));
    if (m_Path && GetPathLength() > 0) m_CurrentSquare = (*m_Path)[static_cast<size_t>(GetCurrentIndex())];
    if (RectTransform* rect = GetRectTransform()) m_AnchorPosition = rect->AnchoredPosition();
    SetColliderEnabled(!IsAtBase());
}

// ---- movable indication

void Piece::StartHighlight() {
    GameObject* wrapper = WrapperObject.Get();
    if (!wrapper || m_Highlighted || m_HighlightDelay.Pending()) return;
    Ref<Piece> self(this);
    m_HighlightDelay = Kestrune::Engine::Runtime::Current().GetScheduler().Invoke(
        Random::Range(0.1f, 0.3f),
        [self] {
            Piece* p = self.Get();
            if (!p || !p->m_PieceEnabled) return;
            GameObject* w = p->WrapperObject.Get();
            // The wrapper may still be shrinking from the last StopHighlight; the pulse is then
            // skipped, not queued.
            if (!w || Tweens::IsTweening(w)) return;
            p->m_Highlighted = true;
            DOScale(w->GetTransform(), 1.1f, 0.25f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
            if (GameObject* image = p->PieceImage.Get()) DOScale(image->GetTransform(), 1.2f, 0.25f);
        },
        InstanceId());
}

void Piece::StopHighlight() {
    // Comes before the early return, since a highlight still waiting has not set m_Highlighted.
    m_HighlightDelay.Cancel();
    if (!m_Highlighted) return;
    m_Highlighted = false;
    GameObject* wrapper = WrapperObject.Get();
    if (!wrapper) return;
    // The pulse loops without end, so it must be killed before the scale back to 1.
    Tweens::KillTweensOf(wrapper);
    DOScale(wrapper->GetTransform(), 1.0f, 0.25f).SetEase(Ease::Linear);
    if (GameObject* image = PieceImage.Get()) {
        Tweens::KillTweensOf(image);
        DOScale(image->GetTransform(), 1.0f, 0.25f);
    }
}

}  // namespace Kestrune
