#pragma once
#include "game/match/MatchState.h"
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/common/Enums.h"
#include "game/persistence/DefaultItems.h"
#include "game/persistence/InventoryItem.h"
#include "game/match/PieceConfiguration.h"
#include "game/match/PlayerPath.h"

namespace Kestrune {

class LaidBomb;
class CarriedBomb;
class TrailView;

// One token of a seat, as the rules core moves it: walks its path square by square to where the
// core's move ends (its squares count 0 = yard, 57 = finished, and are the core's once it
// stops), captures the lone opponent the core said it meets there and flies home when captured.
class Piece : public Engine::Component {
public:
    static constexpr float StepDuration = 0.25f;
    static constexpr float StepPause = 0.01f;
    static constexpr float HomeHopDuration = 0.05f;

    // Raised at the start of every single step of any piece, with its position.
    static inline const MatchEvent<Engine::Vec3> OnPieceMove{&MatchState::PieceMove};
    // Raised when a piece is captured, with the victim's position.
    static inline const MatchEvent<Engine::Vec3> OnPieceReset{&MatchState::PieceReset};
    // Raised when a piece reaches the end of its path.
    static inline const MatchEvent<Engine::Vec3> OnPieceAtEnd{&MatchState::PieceAtEnd};
    // The same two moments with the pieces themselves (statistics, traces).
    static inline const MatchEvent<Piece&, Piece&> OnPieceCaptured{&MatchState::PieceCaptured};  // capturer, victim
    static inline const MatchEvent<Piece&> OnPieceFinished{&MatchState::PieceFinished};

    // Set when a move ends in a capture or an explosion; cleared when any piece completes a move.
    static bool CollisionInProgress() {
        const MatchState* m = MatchState::Find();
        return m && m->CollisionInProgress;
    }

    // Scene parts.
    Engine::Ref<Engine::GameObject> PieceImage;
    Engine::Ref<TrailView> ParticleController;
    Engine::ObjectTemplate HitEffect;
    Engine::ObjectTemplate EndEffect;
    Engine::Ref<Engine::GameObject> WrapperObject;
    // A clear square around the piece that takes its taps: a whole fingertip (FingertipSide canvas
    // units either way) however small the piece is drawn, as when two share a cell.
    Engine::Ref<Engine::GameObject> HitArea;
    static constexpr float FingertipSide = 110;
    // The piece's own bomb (Battle mode), coloured with the piece.
    Engine::Ref<LaidBomb> BombRef;
    float PieceScale = 1;

    Engine::Event<Piece*> MoveStart;
    Engine::Event<Piece*> MoveEnd;

    int Id() const { return m_Id; }
    // The bomb holder on the same object.
    CarriedBomb* PieceBombRef() const;

    bool IsAtEnd() const { return m_CurrentSquareIdx >= GetPathLength(); }
    bool IsAtBase() const { return m_CurrentSquareIdx == 0; }
    bool IsEnabled() const { return m_PieceEnabled; }
    bool IsArranged() const { return m_IsArranged; }
    bool IsMoving() const { return m_PieceMoving; }
    bool IsBotPiece() const { return m_IsBotPiece; }
    Enums::PlayerId GetOwner() const { return m_Player; }
    Enums::PlayerColor GetColor() const { return m_Color; }
    Engine::Vec3 GetOriginalScale() const { return {PieceScale, PieceScale, PieceScale}; }
    Engine::RectTransform* GetRectTransform() const;
    int GetCurrentIndex() const { return m_CurrentSquareIdx > 1 ? m_CurrentSquareIdx - 1 : 0; }
    // Squares moved: 0 in the yard, k >= 1 on path position k - 1, the path length when finished.
    int GetSquaresMoved() const { return m_CurrentSquareIdx; }
    int GetPathLength() const { return m_Path ? static_cast<int>(m_Path->size()) : 0; }
    int GetCurrentToken() const { return m_CurrentToken; }
    // Squares the pending move covers: the token, but a six out of the yard is one step.
    int GetPendingSteps() const;
    // The cell where the pending move ends; null without a path.
    Engine::GameObject* GetTargetSquare() const;
    // The cell of the path a piece stands on after `squaresMoved` squares; null in the yard or
    // beyond the end.
    Engine::GameObject* CellAt(int squaresMoved) const {
        if (!m_Path || squaresMoved < 1 || squaresMoved > GetPathLength()) return nullptr;
        return (*m_Path)[static_cast<size_t>(squaresMoved - 1)].Get();
    }
    // The cell the piece stands on; null before its first move.
    Engine::GameObject* GetCurrentSquare() const { return m_CurrentSquare.Get(); }
    Engine::Vec2 GetAnchorPosition() const { return m_AnchorPosition; }

    void Configure(const PieceConfiguration& configuration);
    void ActivateWithToken(int token);
    void Deactivate();
    void SetArranged(bool arranged) { m_IsArranged = arranged; }
    // Sharing a cell, the piece sits in a corner: its tap area reaches out that way from the
    // piece (one unit per axis, {0, 0} alone), so the shared cell's areas never cover each other.
    void SetOutward(Engine::Vec2 outward) { m_Outward = outward; }
    void SetBotPiece(bool bot) { m_IsBotPiece = bot; }
    // The tap handler of the piece's button.
    void Tap();
    // A tap regardless of bots.
    void AutoMove() { StartMove(); }
    void StartMove();
    void MoveToHome(bool enableMoveEffect);
    // Lays the armed bomb on the cell the piece stands on (tools and tests lay out positions).
    void PlaceBomb();
    // Draws on its cell the bomb the rules have laid for this piece, and tells it was laid.
    void DrawLaidBomb();
    // This piece as the rules name it.
    Rules::PieceRef RulesRef() const;
    void ResetAnchorPosition();

    // Puts the piece at once on the square it reaches after `squaresMoved` squares, as if its
    // last move had ended there, without any capture (tools, tests and a resume lay out
    // positions), in the rules too.
    void PlaceAt(int squaresMoved);

    // The record of the default piece design.
    static Inventory::InventoryItem Create() { return DataPersistence::DefaultItems::Piece(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool m_Tappable = false;
    void Move();
    void MoveComplete();
    bool CheckCollision();
    bool ExplodeBombOf(const Piece* owner);
    void Capture(Piece& victim);
    void LayOwnBomb();
    void HideOwnBomb();
    void StartHighlight();
    void StopHighlight();
    void SetColliderEnabled(bool enabled);
    void SetTappable(bool tappable);
    void FitHitArea();
    void SetSortingOrder(int order);
    Engine::Vec3 CellPosition(int pathPosition) const;

    int m_Id = 0;
    Engine::Ref<Engine::GameObject> m_CurrentSquare;
    Engine::Vec3 m_HolderPosition;
    std::shared_ptr<PlayerPath> m_Path;
    Enums::PlayerColor m_Color = Enums::PlayerColor::Blue;
    Enums::PlayerId m_Player = Enums::PlayerId::One;
    Engine::Vec2 m_AnchorPosition;
    int m_CurrentSquareIdx = 0;
    int m_CurrentToken = 0;
    bool m_PieceEnabled = false;
    bool m_PieceMoving = false;
    bool m_IsArranged = false;
    Engine::Vec2 m_Outward{};
    bool m_IsBotPiece = false;
    bool m_Highlighted = false;
    Engine::CallHandle m_HighlightDelay;
};

}  // namespace Kestrune
