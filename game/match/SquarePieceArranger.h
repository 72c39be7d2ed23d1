#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "game/common/Enums.h"

namespace Kestrune {

class Piece;

// Shrinks the pieces that share a cell and moves each into its own corner; a piece left alone
// goes back to full size and to where its move ended.
class SquarePieceArranger : public Engine::Component {
public:
    static constexpr float Duration = 0.25f;
    static constexpr float Margin = 5;

    void Arrange(const std::vector<Engine::Ref<Engine::GameObject>>& colliders, Engine::RectTransform* cell,
                 Piece& piece);
    void ResetToNormal(Piece& piece, float duration = Duration);
    void ResetToNormal(const std::vector<Engine::Ref<Engine::GameObject>>& colliders);

    // Anchored position of a piece of size `piece` in `corner` of a cell of size `cell`.
    static Engine::Vec2 CornerPosition(Enums::SquareCorner corner, Engine::Vec2 piece, Engine::Vec2 cell);
    // The corner's direction from the cell's middle, one unit per axis.
    static Engine::Vec2 Outward(Enums::SquareCorner corner);
    Engine::Vec3 ShrinkScale(const Piece& piece);

private:
    void LayOut(const std::vector<Engine::Ref<Engine::GameObject>>& colliders, Piece& piece);
    void MoveToCorner(Piece& piece, Enums::SquareCorner corner);

    std::vector<Enums::SquareCorner> m_Corners{Enums::SquareCorner::TopLeft, Enums::SquareCorner::BottomRight,
                                               Enums::SquareCorner::TopRight, Enums::SquareCorner::BottomLeft};
    bool m_ScaleCached = false;
    Engine::Vec3 m_CachedScale;
    Engine::CallHandle m_Pending;
};

}  // namespace Kestrune
