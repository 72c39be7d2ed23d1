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

// The bomb a piece holds, as the rules core says it stands (carried hidden, armed and shown,
// laid, or gone) and drawn so: on the piece while held, on its cell once laid. A piece lays at
// most one bomb a match.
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
    // Its bomb has left it: laid, gone off, or never held (a Classic piece).
    bool IsPlaced() const;
    // The squares along its path of the cell its laid bomb lies on; 0 when none lies.
    int LaidCell() const override;
    // Still held and shown on the piece.
    bool IsCarrying() const override;
    // The rules have it armed.
    bool IsArmed() const;
    LaidBomb* LaidOnBoard() const override;

    // Arms the held bomb (the core's Arm for this piece alone) and shows it.
    void Show() override;
    // Puts a shown bomb away and hides it.
    void Hide() override;
    // Draws the bomb the core has laid on `parent` and tells OnPlaced.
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
    const Rules::PieceState* State() const;
    // The held bomb shows exactly when the core has it armed.
    void Draw();
    void DrawLaid(Engine::Transform& cell);

    Engine::Ref<Bomb> m_LaidBomb;
};

}  // namespace Kestrune
