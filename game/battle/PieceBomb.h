#pragma once
#include "game/match/MatchState.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Kestrune {

class Bomb;
class Piece;

// The bomb a piece holds: hidden, shown (armed) or laid. A piece lays at most one bomb a match.
class PieceBomb : public Engine::Component {
public:
    // A piece has laid its bomb: the piece and the square it lies on.
    static inline const MatchEvent<Piece&, Engine::GameObject&> OnPlaced{&MatchState::BombPlaced};

    // The bomb still held; none once it is laid.
    Engine::Ref<Bomb> BombRef;

    bool IsAvailable() const;
    bool IsPlaced() const { return m_IsPlaced; }
    // Armed: still held and shown on the piece.
    bool IsCarrying() const;

    void Show();
    void Hide();
    // Lays the bomb on `parent` if it is armed.
    void Place(Engine::Transform& parent);

protected:
    void Awake() override;

private:
    bool m_IsPlaced = false;
};

}  // namespace Kestrune
