/*
 * Lays out the pieces that share a cell by shrinking them and sliding each to a corner, and undoes
 * this when one is left alone. Arrange polls through the scheduler until the arriving or leaving
 * piece has no tween running, then LayOut clears the old arrangement and builds a new one. The
 * arranged flag on each piece links the two directions: LayOut sets it, and ResetToNormal acts
 * only on pieces that carry it.
 */
#include "game/match/SquarePieceArranger.h"

#include <algorithm>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "game/match/Piece.h"

namespace Kestrune {

using namespace Engine;
using Enums::SquareCorner;

Vec2 SquarePieceArranger::CornerPosition(SquareCorner corner, Vec2 piece, Vec2 cell) {
    // The offsets are symmetric about zero: a piece 40 wide in a cell 100 wide gets left = 40 -
    // 100 + 5 = -55 and right = 100 - 40 - 5 = 55.
    const float left = piece.x - cell.x + Margin, right = cell.x - piece.x - Margin;
    const float top = cell.y - piece.y - Margin, bottom = piece.y - cell.y + Margin;
    switch (corner) {
        case SquareCorner::TopLeft: return {left, top};
        case SquareCorner::BottomRight: return {right, bottom};
        case SquareCorner::TopRight: return {right, top};
        case SquareCorner::BottomLeft: return {left, bottom};
    }
    return {};
}

Vec3 SquarePieceArranger::ShrinkScale(const Piece& piece) {
    if (!m_ScaleCached) {
        const Vec3 cell = GetTransform().LocalScale();
        const Vec3 p = piece.GetOriginalScale();
        auto ratio = [](float a, float b) { return b != 0 ? a / b : a; };
        // The smallest axis ratio keeps the scale uniform. With cell and piece both at scale 1
        // this gives 1 - 0.5 = 0.5. The result is computed once, from the first piece laid out
        // here, and reused for every later one.
        const float s = std::min({ratio(cell.x, p.x), ratio(cell.y, p.y), ratio(cell.z, p.z)}) - 0.5f;
        m_CachedScale = {s, s, s};
        m_ScaleCached = true;
    }
    return m_CachedScale;
}

void SquarePieceArranger::ResetToNormal(Piece& piece, float duration) {
    // A piece that was never arranged keeps its position and scale, which makes repeated resets
    // harmless.
    if (!piece.IsArranged()) return;
    piece.SetArranged(false);
    piece.SetOutward({0, 0});
    piece.ResetAnchorPosition();
    if (duration <= 0)
        piece.GetTransform().SetLocalScale(piece.GetOriginalScale());
    else
        DOScale(piece.GetTransform(), piece.GetOriginalScale(), duration).SetEase(Ease::Linear);
}

void SquarePieceArranger::ResetToNormal(const std::vector<Ref<GameObject>>& colliders) {
    for (const auto& ref : colliders)
        if (GameObject* g = ref.Get())
            if (Piece* p = g->GetComponent<Piece>()) ResetToNormal(*p, Duration);
}

void SquarePieceArranger::Arrange(const std::vector<Ref<GameObject>>& colliders, RectTransform*, Piece& piece) {
    if (!GetGameObject().ActiveInHierarchy() || !piece.GetGameObject().ActiveInHierarchy()) return;
    if (colliders.size() <= 1) return;
    // Waits until the piece that came has finished its move; the latest count wins.
    m_Pending.Cancel();
    Ref<SquarePieceArranger> self(this);
    Ref<Piece> moved(&piece);
    // The callback has to cancel its own repetition, but the handle exists only after
    // InvokeRepeating returns; sharing it lets the callback see the value assigned afterwards.
    auto handle = std::make_shared<CallHandle>();
    *handle = Kestrune::Engine::Runtime::Current().GetScheduler().InvokeRepeating(
        0, 0,
        [self, moved, colliders, handle] {
            SquarePieceArranger* a = self.Get();
            Piece* p = moved.Get();
            if (!a || !p) {
                handle->Cancel();
                return;
            }
            if (Tweens::IsTweening(&p->GetGameObject())) return;
            handle->Cancel();
            a->LayOut(colliders, *p);
        },
        InstanceId());
    m_Pending = *handle;
}

void SquarePieceArranger::LayOut(const std::vector<Ref<GameObject>>& colliders, Piece& piece) {
    std::vector<Piece*> pieces;
    for (const auto& ref : colliders)
        if (GameObject* g = ref.Get())
            if (Piece* p = g->GetComponent<Piece>()) pieces.push_back(p);
    if (pieces.size() <= 1) return;
    // A layout still under way goes first (its end puts the piece back under its holder).
    for (Piece* p : pieces)
        if (!p->IsMoving()) Tweens::KillTweensOf(&p->GetGameObject());
    // Resets with no duration, so full scale is set at once and no growing tween competes with the
    // shrink below. It also clears the arranged flags, without which the loop would give these
    // pieces no new corner.
    for (Piece* p : pieces) ResetToNormal(*p, 0);
    // Covers a piece that has left the cell and is therefore missing from the list.
    ResetToNormal(piece, 0);
    const Vec3 scale = ShrinkScale(piece);
    // Corners follow the order of the count: two pieces take top left and bottom right, diagonally
    // opposite, and a third takes top right.
    for (size_t i = 0; i < pieces.size(); ++i) {
        Piece* p = pieces[i];
        DOScale(p->GetTransform(), scale, Duration).SetEase(Ease::Linear);
        if (p->IsArranged()) continue;
        p->SetArranged(true);
        // Four corners; a fifth piece or more shares them again from the first.
        const SquareCorner corner = m_Corners[i % m_Corners.size()];
        p->SetOutward(Outward(corner));
        MoveToCorner(*p, corner);
    }
}

Vec2 SquarePieceArranger::Outward(SquareCorner corner) {
    switch (corner) {
        case SquareCorner::TopLeft: return {-1, 1};
        case SquareCorner::TopRight: return {1, 1};
        case SquareCorner::BottomLeft: return {-1, -1};
        case SquareCorner::BottomRight: return {1, -1};
    }
    return {0, 0};
}

void SquarePieceArranger::MoveToCorner(Piece& piece, SquareCorner corner) {
    RectTransform* rect = piece.GetRectTransform();
    RectTransform* cell = GetGameObject().GetRectTransform();
    if (!rect || !cell) return;
    // Remembers the holder before the piece goes under the cell, whose size the target is worked
    // out from. LayOut has to end earlier corner tweens first, or the parent recorded here could
    // be the cell itself.
    Ref<GameObject> parent(piece.GetGameObject().Parent());
    piece.GetGameObject().SetParent(&GetGameObject(), true);
    const Vec2 target = CornerPosition(corner, rect->Size(), cell->Size());
    Ref<Piece> self(&piece);
    // On kill too: a piece that moves off before it got there must not stay under the cell.
    DOAnchorPos(*rect, target, Duration).SetEase(Ease::Linear).OnKill([self, parent] {
        if (Piece* p = self.Get()) p->GetGameObject().SetParent(parent.Get(), true);
    });
}

}  // namespace Kestrune
