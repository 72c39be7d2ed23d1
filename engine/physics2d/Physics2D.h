#pragma once
#include <climits>
#include <cstdint>
#include <span>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics2d/LayerMask.h"
#include "engine/physics2d/Shape2D.h"

namespace Kestrune::Engine {

class Collider2D;

// Overlap queries and trigger events for the 2D colliders of one engine.
//
// Triggers are worked out in FramePhase::Physics from the world shapes of that moment: a pair of
// colliders on different objects, at least one a trigger, that starts overlapping gets
// OnTriggerEnter2D, and one that stops (moved apart, disabled, object deactivated or destroyed)
// gets OnTriggerExit2D, on every component of both objects that is not being destroyed. Exits
// come before enters. A collider freed before the next physics step (destroyed between frames,
// by a scene load, ...) sends its exits from its OnDestroy, while it still exists; nothing is
// called with a collider after it is freed.
//
// Colliders sit in a uniform grid (static ones in a grid kept between frames), so a step costs
// about the number of moving colliders, not the square of all of them.
class Physics2D : public EngineService {
public:
    Physics2D() = default;
    ~Physics2D() override;

    // The current engine's physics, created on first use.
    static Physics2D& Get();

    void OnPhase(FramePhase phase) override;
    // Works out and sends the trigger events (the engine calls it every frame).
    void Step();

    // Active colliders touching the circle whose layer is in the mask, nearest centre first.
    std::vector<Collider2D*> OverlapCircle(Vec2 point, float radius, int layerMask = LayerMask::Everything,
                                           int maxResults = INT_MAX);
    // The same into a caller's buffer; returns how many were written.
    int OverlapCircle(Vec2 point, float radius, std::span<Collider2D*> results, int layerMask = LayerMask::Everything);
    Collider2D* OverlapPoint(Vec2 point, int layerMask = LayerMask::Everything);

    // Grid cell edge in world units; 0 (the default) picks about twice the average collider size.
    void SetCellSize(float size);
    float CellSize() const { return m_Cell; }
    // Re-reads every static collider's shape (after moving the board, for instance).
    void SyncTransforms();
    size_t ColliderCount() const { return m_Static.size() + m_Dynamic.size(); }
    size_t StaticColliderCount() const { return m_Static.size(); }
    size_t ContactCount() const { return m_Contacts.size(); }

    // ---- used by Collider2D
    void Register(Collider2D& c);
    void Unregister(Collider2D& c);
    void ShapeChanged(Collider2D& c);
    void Forget(Collider2D& c, bool sendExits);

private:
    struct Body {
        Collider2D* collider = nullptr;
        Shape2D shape;
        bool shapeValid = false;
        bool huge = false;  // spans too many cells: checked against everything instead
        uint32_t stamp = 0;
        uint32_t version = 0;  // the transform's world version the shape was built at
    };
    struct Pair {
        ObjectId a, b;  // a.Packed() < b.Packed()
        bool operator<(const Pair& o) const {
            return a.Packed() != o.a.Packed() ? a.Packed() < o.a.Packed() : b.Packed() < o.b.Packed();
        }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    using CellEntry = std::pair<uint64_t, uint32_t>;  // cell key, body index

    static bool Participates(const Collider2D& c);
    uint64_t KeyAt(Vec2 p) const;
    void CellRange(const Shape2D& s, int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) const;
    bool EmitCells(const Shape2D& s, uint32_t index, std::vector<CellEntry>& out) const;
    void RebuildStatic();
    static void Build(Body& b);
    static const Shape2D& MovingShape(Body& b);
    void Consider(const Body& a, const Body& b);
    void Send(Collider2D* a, Collider2D* b, bool enter);
    int Query(Vec2 point, float radius, int layerMask, std::span<Collider2D*> out);

    std::vector<Body> m_Static, m_Dynamic;
    std::unordered_set<Collider2D*> m_Known;  // every collider holding a pointer to this service
    std::vector<CellEntry> m_StaticCells, m_DynamicCells;
    std::vector<uint32_t> m_StaticHuge, m_DynamicHuge;
    bool m_StaticDirty = true;
    float m_CellSetting = 0;
    float m_Cell = 1;
    uint32_t m_Stamp = 0;

    std::vector<Pair> m_Contacts;  // sorted
    std::vector<Pair> m_Found, m_Exits, m_Enters;
    std::vector<std::pair<float, Collider2D*>> m_QueryHits;
};

}  // namespace Kestrune::Engine
