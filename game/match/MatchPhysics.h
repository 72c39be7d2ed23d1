#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace Kestrune {

// The few physics questions the match asks, in one place.
class MatchPhysics {
public:
    static constexpr const char* PieceLayerName = "Piece";

    // Objects whose enabled collider overlaps the circle (at most maxResults); with
    // pieceLayerOnly, only colliders on the "Piece" layer.
    static std::vector<Engine::GameObject*> Overlap(Engine::Vec3 center, float radius, bool pieceLayerOnly,
                                                    int maxResults);
    static void SetColliderEnabled(Engine::GameObject& object, bool enabled);
    static int PieceLayer();
    // The trigger of a cell and the collider of a piece, as the templates give them.
    static void AddCellCollider(Engine::GameObject& cell, float size);
    static void AddPieceCollider(Engine::GameObject& piece, float radius);
};

}  // namespace Kestrune
