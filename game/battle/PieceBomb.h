#pragma once
#include "game/match/MatchState.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/match/CarriedBomb.h"

namespace Kestrune {

class Bomb;
class Piece;

// The bomb a piece holds: hidden, shown (armed) or laid. A piece lays at most one bomb a match.
class PieceBomb : public CarriedBomb {
public:
    // A piece has laid its bomb: the piece and the square it lies on.
    static inline const MatchEvent<Piece&, Engine::GameObject&> OnPlaced{&MatchState::BombPlaced};

    static constexpr float MarkPulseScale = 1.3f;
    static constexpr float MarkPulseSeconds = 0.45f;

    // The bomb still held; none once it is laid.
    Engine::Ref<Bomb> BombRef;
    // The ring round the pawn shown, pulsing, while it is armed.
    Engine::Ref<Engine::GameObject> ArmedMark;

    bool IsAvailable() const override;
    bool IsPlaced() const { return m_IsPlaced; }
    // The squares its piece had moved when it laid the bomb, while that bomb still lies there;
    // 0 when none lies.
    int LaidCell() const override;
    // Armed: still held and shown on the piece.
    bool IsCarrying() const override;
    LaidBomb* LaidOnBoard() const override;

    void Show() override;
    void Hide() override;
    // Lays the bomb on `parent` if it is armed.
    void Place(Engine::Transform& parent) override;
    // A resumed match: the bomb lies again on `cell`, reached after `squares` squares, without
    // telling anyone it was laid (that was told when it was).
    void LieAgain(Engine::Transform& cell, int squares) override;
    // A resumed match: the bomb went off before the break.
    void Spend() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowMark(bool shown);
    Engine::Tween m_MarkPulse;
    bool m_IsPlaced = false;
    Engine::Ref<Bomb> m_LaidBomb;
    int m_LaidCell = 0;
};

}  // namespace Kestrune
