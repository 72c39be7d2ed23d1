/*
 * Runs a bomb from riding on its piece to going off on a square. PlaceBomb moves it under the
 * square, switches its collider on and sets m_Laid; from then on Update shifts it aside while
 * pieces stand there. Trigger hands the piece that ended on it to HandlePieceCollision, which asks
 * CanExplode, sends that piece home and calls Explode. m_Exploded is the shared latch that keeps a
 * bomb from going off twice.
 */
#include "game/battle/Bomb.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/battle/PieceBomb.h"
#include "game/match/MatchPhysics.h"
#include "game/match/Piece.h"
#include "game/match/Square.h"

namespace Kestrune {

using namespace Engine;

void Bomb::Awake() { m_Transform = &GetTransform(); }

// Looks the transform up on demand, so callers don't depend on Awake having run first.
Transform& Bomb::CachedTransform() {
    if (!m_Transform) m_Transform = &GetTransform();
    return *m_Transform;
}

void Bomb::Update() {
    if (!m_Laid || m_Exploded) return;
    const GameObject* cell = GetGameObject().Parent();
    const Square* square = cell ? cell->GetComponent<Square>() : nullptr;
    const bool covered = square && !square->GetCountedPieces().empty();
    // Acts only when the covered state flips, so position and sorting are not rewritten each
    // frame.
    if (covered == m_Uncovered) return;
    m_Uncovered = covered;
    // The canvas is added the first time the bomb is covered and then kept; later flips just
    // toggle overrideSorting.
    if (!m_Layer) {
        m_Layer = GetGameObject().AddComponent<Canvas>();
        m_Layer->sortingOrder = UncoveredSortingOrder;
    }
    m_Layer->overrideSorting = covered;
    const float aside = covered ? UncoveredOffset : 0;
    CachedTransform().SetLocalPosition({aside, -aside, 0});
}

void Bomb::OnEnable() {
    // Any parent without a Piece component counts as a square, so a laid bomb pulses from 1.5 and
    // a carried one from 1.
    const bool placed = GetGameObject().Parent() && !GetGameObject().Parent()->GetComponent<Piece>();
    StartPulse(placed ? PlacedScale : 1.0f);
}

void Bomb::OnDisable() {
    // A pulse cut off midway would leave a stretched scale behind; OnEnable sets the right one
    // again.
    if (Tweens::IsTweening(&GetGameObject())) {
        StopPulse();
        CachedTransform().SetLocalScale({1, 1, 1});
    }
}

void Bomb::StartPulse(float restingScale) {
    m_Pulse.Kill();
    Transform& t = CachedTransform();
    t.SetLocalScale({restingScale, restingScale, restingScale});
    Ref<Bomb> self(this);
    m_Pulse = Tweens::To<float>(
                  &GetGameObject(),
                  [self] {
                      Bomb* b = self.Get();
                      return b ? b->CachedTransform().LocalScale().x : 1.0f;
                  },
                  [self](float x) {
                      if (Bomb* b = self.Get()) {
                          Transform& tr = b->CachedTransform();
                          Vec3 s = tr.LocalScale();
                          s.x = x;
                          tr.SetLocalScale(s);
                      }
                  },
                  restingScale * PulseScale, PulseDuration)
                  .SetLoops(-1, LoopType::Yoyo)
                  .SetEase(Ease::Linear);
}

void Bomb::StopPulse() {
    m_Pulse.Kill();
    Tweens::KillTweensOf(&GetGameObject());
}

void Bomb::SetColor(Enums::PlayerColor color) {
    Image* image = BombImage.Get();
    if (!image) return;
    switch (color) {
        case Enums::PlayerColor::Blue: image->SetSprite(BlueSprite); break;
        case Enums::PlayerColor::Red: image->SetSprite(RedSprite); break;
        case Enums::PlayerColor::Green: image->SetSprite(GreenSprite); break;
        case Enums::PlayerColor::Yellow: image->SetSprite(YellowSprite); break;
    }
}

bool Bomb::CanExplode(const Piece* otherPiece) const {
    if (!otherPiece) return false;
    const Piece* owner = BombPiece.Get();
    if (!owner) return false;
    const auto* holder = dynamic_cast<const PieceBomb*>(owner->PieceBombRef());
    return holder && holder->IsPlaced() && owner->GetOwner() != otherPiece->GetOwner();
}

void Bomb::Trigger(Piece& other) { HandlePieceCollision(other); }

void Bomb::HandlePieceCollision(Piece& other) {
    if (m_Exploded || !other.GetGameObject().CompareTag("Piece") || !CanExplode(&other)) return;
    // Explode comes last because it destroys the bomb that the listeners receive by reference.
    OnDetonate.Raise(*this, other);
    other.MoveToHome(true);
    Explode();
}

void Bomb::Explode() {
    // Set before any event is raised, so a listener that leads back to Trigger is turned away.
    m_Exploded = true;
    const Vec3 at = CachedTransform().Position();
    OnExplode.Raise(at);
    if (ExplosionEffect) {
        // Parented to the bomb's parent, not the bomb, so the effect outlives it.
        if (GameObject* effect = Kestrune::Engine::Runtime::Current().Instantiate(ExplosionEffect, GetGameObject().Parent())) {
            effect->GetTransform().SetPosition(at);
            effect->GetTransform().SetRotation(Quat::Identity());
        }
    }
    // Gone for the rest of this frame too: no second query finds it before it is freed.
    MatchPhysics::SetColliderEnabled(GetGameObject(), false);
    GameObject::Destroy(&GetGameObject());
}

void Bomb::PlaceBomb(Transform& t) {
    GameObject& self = GetGameObject();
    self.SetParent(&t.GetGameObject(), false);
    Transform& mine = CachedTransform();
    mine.SetLocalPosition({0, 0, 0});
    m_Laid = true;
    m_Uncovered = false;
    // Upright on the screen whichever way the board is turned.
    mine.SetRotation(Quat::Identity());
    StopPulse();
    mine.SetLocalScale({PlacedScale, PlacedScale, PlacedScale});
    // Carried bombs stay out of the overlap queries; a laid one is what a move can end on.
    MatchPhysics::SetColliderEnabled(self, true);
    // An inactive bomb gets its pulse later from OnEnable, which finds the square as parent and
    // picks the same scale.
    if (self.ActiveInHierarchy()) StartPulse(PlacedScale);
}

}  // namespace Kestrune
