/*
 * Wraps the physics engine for the match: circle queries that return game objects instead of
 * colliders, and the set-up of trigger colliders for cells and pieces. A query can be narrowed to
 * the piece layer, which is registered the first time it is asked for.
 */
#include "game/match/MatchPhysics.h"

#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/LayerMask.h"
#include "engine/physics2d/Physics2D.h"

namespace Kestrune {

using namespace Engine;

int MatchPhysics::PieceLayer() {
    // A function-local static, so the layer is added once and later calls reuse its number.
    static const int layer = LayerMask::AddLayer(PieceLayerName);
    return layer;
}

std::vector<GameObject*> MatchPhysics::Overlap(Vec3 center, float radius, bool pieceLayerOnly, int maxResults) {
    // Fixed room for 32 hits: a larger maxResults is cut to 32. The list has one entry per
    // collider hit, so an object with two overlapping colliders appears twice.
    Collider2D* buffer[32];
    const int mask = pieceLayerOnly ? LayerMask::MaskOf(PieceLayer()) : LayerMask::Everything;
    const int n = Physics2D::Get().OverlapCircle(center.xy(), radius,
                                                 std::span<Collider2D*>(buffer, static_cast<size_t>(std::min(maxResults, 32))),
                                                 mask);
    std::vector<GameObject*> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        if (buffer[i]) out.push_back(&buffer[i]->GetGameObject());
    return out;
}

void MatchPhysics::SetColliderEnabled(GameObject& object, bool enabled) {
    // An object without a collider is left as it is.
    if (auto* c = object.GetComponent<Collider2D>()) c->SetEnabled(enabled);
}

void MatchPhysics::AddCellCollider(GameObject& cell, float size) {
    // Cells move only with the whole board; a static collider notices that by itself.
    auto* box = cell.AddComponent<BoxCollider2D>(Vec2{size, size});
    box->SetTrigger(true);
    box->SetStatic(true);
}

void MatchPhysics::AddPieceCollider(GameObject& piece, float radius) {
    auto* circle = piece.AddComponent<CircleCollider2D>(radius);
    circle->SetTrigger(true);
}

}  // namespace Kestrune
