#include "game/match/MatchPhysics.h"

#include "engine/core/Engine.h"

namespace Kestrune {

// Until the physics layer is in the tree: a scan of the tagged objects by distance.
std::vector<Engine::GameObject*> MatchPhysics::Overlap(Engine::Vec3 center, float radius, bool, int maxResults) {
    std::vector<Engine::GameObject*> out;
    for (const char* tag : {"Piece", "Bomb"})
        for (Engine::GameObject* g : Engine::GameObject::FindGameObjectsWithTag(tag)) {
            if (static_cast<int>(out.size()) >= maxResults) return out;
            if (Engine::Vec3::Distance(g->GetTransform().Position(), center) <= radius) out.push_back(g);
        }
    return out;
}

void MatchPhysics::SetColliderEnabled(Engine::GameObject&, bool) {}

int MatchPhysics::PieceLayer() { return 8; }

}  // namespace Kestrune
