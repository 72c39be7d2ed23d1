#pragma once
#include "game/match/MatchState.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "game/common/Constants.h"
#include "game/common/Enums.h"
#include "game/match/LaidBomb.h"
#include "game/persistence/DefaultItems.h"
#include "game/persistence/InventoryItem.h"

namespace Kestrune::Engine {
class Image;
}

namespace Kestrune {

class Piece;

// A piece's bomb in Battle mode: a child of its piece while carried (hidden, or shown when
// armed), then a child of the square it was laid on until an opponent's move ends within reach.
class Bomb : public LaidBomb {
public:
    static constexpr float PulseScale = 1.3f;
    static constexpr float PulseDuration = 0.25f;
    static constexpr float PlacedScale = 1.5f;
    // A laid bomb under a piece moves to its square's corner and is drawn over the pieces.
    static constexpr float UncoveredOffset = 22;
    static constexpr int UncoveredSortingOrder = 4;

    // Raised by every bomb that goes off, with its world position.
    static inline const MatchEvent<Engine::Vec3> OnExplode{&MatchState::BombExplode};
    // The same moment with the parties: the bomb (its owner piece is BombPiece) and the piece
    // whose move ended on it, before that piece starts home.
    static inline const MatchEvent<Bomb&, Piece&> OnDetonate{&MatchState::BombDetonate};

    Engine::Ref<Piece> BombPiece;
    Engine::ObjectTemplate ExplosionEffect;
    Engine::Ref<Engine::Image> BombImage;
    Engine::SpritePtr BlueSprite, RedSprite, GreenSprite, YellowSprite;

    // The bomb stock record.
    static Inventory::InventoryItem Create(int count, int cost = Constants::BombCost) {
        return DataPersistence::DefaultItems::Bomb(count, cost);
    }

    void SetColor(Enums::PlayerColor color) override;
    // A laid bomb of another seat than otherPiece's.
    bool CanExplode(const Piece* otherPiece) const override;
    // A piece ended its move within reach of this bomb.
    void Trigger(Piece& other) override;
    // Lays the bomb on `t` (a square): re-parented, centred, at PlacedScale.
    void PlaceBomb(Engine::Transform& t);
    // Laid on a square where a piece stands: moved aside and drawn over it.
    bool IsUncovered() const { return m_Uncovered; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void HandlePieceCollision(Piece& other);
    void Explode();
    void StartPulse(float restingScale);
    void StopPulse();
    Engine::Transform& CachedTransform();

    Engine::Transform* m_Transform = nullptr;
    Engine::Tween m_Pulse;
    bool m_Exploded = false;
    bool m_Laid = false, m_Uncovered = false;
    Engine::Ref<Engine::Canvas> m_Layer;
};

}  // namespace Kestrune
