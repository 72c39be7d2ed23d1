/*
 * Finds overlapping collider pairs with a uniform grid, turns the changes between steps into enter
 * and exit events, and answers circle queries. Colliders register into a static or a dynamic body
 * list, and the grid cells refer to bodies by their index there. Step refreshes shapes and cells,
 * gathers pairs in m_Found, compares them with the last step's m_Contacts and sends the
 * differences. Static cells are rebuilt when m_StaticDirty is set, by whichever of Step or Query
 * runs next, so a change to the static list must set that flag.
 */
#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"

namespace Kestrune::Engine {
namespace {

constexpr int64_t MaxCellsPerBody = 64;

// The unchecked cast relies on the ids coming from Consider, which takes them from colliders.
Collider2D* ResolveCollider(ObjectId id) { return static_cast<Collider2D*>(Object::Resolve(id)); }

int32_t CellCoord(float v, float cell) {
    // Flooring keeps cells the same width across zero: with cell size 1, -0.5 goes to cell -1 and
    // 0.5 to cell 0. The clamp keeps large values inside the int32_t range before the cast.
    float c = std::floor(v / cell);
    return static_cast<int32_t>(std::clamp(c, -2.0e9f, 2.0e9f));
}

// Going through uint32_t stops a negative y from sign-extending over the x half: Key(1, -1) is
// 0x00000001FFFFFFFF.
uint64_t Key(int32_t x, int32_t y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }

}  // namespace

Physics2D::~Physics2D() {
    // Colliders can outlive this service. Clearing their pointer keeps their later OnDisable,
    // OnDestroy and destructor from calling into it.
    for (Collider2D* c : m_Known) {
        c->m_Physics = nullptr;
        c->m_Registered = false;
    }
}

Physics2D& Physics2D::Get() { return Runtime::Current().Service<Physics2D>(); }

void Physics2D::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Physics) Step();
}

bool Physics2D::Participates(const Collider2D& c) { return c.IsActiveAndEnabled(); }

// ---- registration

void Physics2D::Register(Collider2D& c) {
    if (c.m_Registered) return;
    m_Known.insert(&c);
    c.m_Physics = this;
    auto& list = c.m_Static ? m_Static : m_Dynamic;
    c.m_Body = static_cast<uint32_t>(list.size());
    // SetStatic changes the collider's m_Static before it calls Unregister, so the list the body
    // really sits in is recorded separately.
    c.m_InStaticList = c.m_Static;
    c.m_Registered = true;
    list.push_back(Body{&c, {}, false, false, 0, 0});
    if (c.m_Static) m_StaticDirty = true;
}

void Physics2D::Unregister(Collider2D& c) {
    if (!c.m_Registered) return;
    auto& list = c.m_InStaticList ? m_Static : m_Dynamic;
    uint32_t i = c.m_Body;
    // The last body fills the gap and learns its new index. Removing body 0 of three moves body 2
    // into slot 0; removing the last one just assigns it to itself.
    list[i] = list.back();
    list[i].collider->m_Body = i;
    list.pop_back();
    c.m_Registered = false;
    // The static cells store body indices, which the move above may have changed, so they must be
    // built again before use.
    if (c.m_InStaticList) m_StaticDirty = true;
}

void Physics2D::ShapeChanged(Collider2D& c) {
    if (!c.m_Registered) return;
    if (!c.m_InStaticList) {
        m_Dynamic[c.m_Body].version = 0;  // no transform has version 0 once read
        return;
    }
    m_Static[c.m_Body].shapeValid = false;
    m_StaticDirty = true;
}

void Physics2D::Build(Body& b) {
    // Reading the version leaves the transform fresh, so its next change is told to a static
    // collider (a stale one says nothing more).
    b.version = b.collider->GetTransform().WorldVersion();
    b.shape = b.collider->ComputeWorldShape();
}

const Shape2D& Physics2D::MovingShape(Body& b) {
    if (b.collider->GetTransform().WorldVersion() != b.version) Build(b);
    return b.shape;
}

void Physics2D::SyncTransforms() {
    for (Body& b : m_Static) b.shapeValid = false;
    m_StaticDirty = true;
}

void Physics2D::SetCellSize(float size) {
    // Zero or a negative size selects the automatic cell size in RebuildStatic.
    m_CellSetting = size > 0 ? size : 0.0f;
    m_StaticDirty = true;
}

void Physics2D::Forget(Collider2D& c, bool sendExits) {
    Unregister(c);
    m_Known.erase(&c);
    c.m_Physics = nullptr;
    ObjectId id = c.InstanceId();
    std::vector<Pair> gone;
    // Erasing keeps the remaining contacts sorted, as Step's set_difference needs. The removed
    // pairs are copied out first, because a listener may cause another Forget that edits
    // m_Contacts while the exits are being sent.
    std::erase_if(m_Contacts, [&](const Pair& p) {
        if (p.a != id && p.b != id) return false;
        gone.push_back(p);
        return true;
    });
    if (!sendExits) return;
    for (const Pair& p : gone) {
        Collider2D* a = ResolveCollider(p.a);
        Collider2D* b = ResolveCollider(p.b);
        if (a && b) Send(a, b, false);
    }
}

// ---- grid

uint64_t Physics2D::KeyAt(Vec2 p) const { return Key(CellCoord(p.x, m_Cell), CellCoord(p.y, m_Cell)); }

void Physics2D::CellRange(const Shape2D& s, int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) const {
    x0 = CellCoord(s.min.x, m_Cell);
    y0 = CellCoord(s.min.y, m_Cell);
    x1 = CellCoord(s.max.x, m_Cell);
    y1 = CellCoord(s.max.y, m_Cell);
}

bool Physics2D::EmitCells(const Shape2D& s, uint32_t index, std::vector<CellEntry>& out) const {
    int32_t x0, y0, x1, y1;
    CellRange(s, x0, y0, x1, y1);
    // The test comes before any entry is added, so a body is either wholly in the grid or not in
    // it at all. A span of 8 by 8 cells still fits; 9 by 8 makes 72 and is refused.
    if ((int64_t(x1) - x0 + 1) * (int64_t(y1) - y0 + 1) > MaxCellsPerBody) return false;
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t y = y0; y <= y1; ++y) out.emplace_back(Key(x, y), index);
    return true;
}

// This is the one place that sets m_Cell. Step calls it before emitting the moving bodies' cells,
// so both cell lists it compares use the same cell size.
void Physics2D::RebuildStatic() {
    for (Body& b : m_Static) {
        if (b.shapeValid) continue;
        Build(b);
        b.shapeValid = true;
    }
    if (m_CellSetting > 0) {
        m_Cell = m_CellSetting;
    } else {
        // About twice the average collider size: most colliders then sit in one to four cells.
        double sum = 0;
        size_t n = 0;
        auto add = [&](const Shape2D& s) {
            sum += std::max(s.max.x - s.min.x, s.max.y - s.min.y);
            ++n;
        };
        for (const Body& b : m_Static) add(b.shape);
        if (n == 0)
            for (const Body& b : m_Dynamic) add(b.collider->ComputeWorldShape());
        // Static shapes with longer sides of 1 and 3 give 2 * 4 / 2 = 4. Moving colliders count
        // only when there are no static ones, and with no colliders the previous size stays. The
        // lower bound keeps CellCoord from dividing by zero when the shapes have no extent.
        if (n > 0) m_Cell = std::max(1e-3f, static_cast<float>(2 * sum / static_cast<double>(n)));
    }
    m_StaticCells.clear();
    m_StaticHuge.clear();
    for (uint32_t i = 0; i < m_Static.size(); ++i) {
        Body& b = m_Static[i];
        b.huge = !EmitCells(b.shape, i, m_StaticCells);
        if (b.huge) m_StaticHuge.push_back(i);
    }
    // Sorting puts the entries of one cell next to each other, so a binary search by key finds the
    // whole run.
    std::sort(m_StaticCells.begin(), m_StaticCells.end());
    m_StaticDirty = false;
}

// ---- triggers

void Physics2D::Consider(const Body& a, const Body& b) {
    const Collider2D* ca = a.collider;
    const Collider2D* cb = b.collider;
    if (!ca->IsTrigger() && !cb->IsTrigger()) return;
    if (&ca->GetGameObject() == &cb->GetGameObject()) return;
    if (!a.shape.Overlaps(b.shape)) return;
    ObjectId ia = ca->InstanceId(), ib = cb->InstanceId();
    // Ordering by id gives a pair the same form whichever body came first. Without it, a change of
    // order in the body list could make a lasting contact look like an exit and an enter.
    if (ib.Packed() < ia.Packed()) std::swap(ia, ib);
    m_Found.push_back({ia, ib});
}

void Physics2D::Step() {
    if (m_StaticDirty) RebuildStatic();

    m_DynamicCells.clear();
    m_DynamicHuge.clear();
    for (uint32_t i = 0; i < m_Dynamic.size(); ++i) {
        Body& b = m_Dynamic[i];
        b.shapeValid = Participates(*b.collider);  // "takes part in this step"
        if (!b.shapeValid) continue;
        MovingShape(b);
        b.huge = !EmitCells(b.shape, i, m_DynamicCells);
        if (b.huge) m_DynamicHuge.push_back(i);
    }
    std::sort(m_DynamicCells.begin(), m_DynamicCells.end());

    m_Found.clear();
    // Moving against moving and against static, cell by cell. A pair sharing several cells is
    // looked at only in the cell holding the low corner of their bounds' intersection.
    auto byKey = [](const CellEntry& e, uint64_t k) { return e.first < k; };
    for (size_t i = 0, n = m_DynamicCells.size(); i < n;) {
        uint64_t key = m_DynamicCells[i].first;
        size_t end = i;
        while (end < n && m_DynamicCells[end].first == key) ++end;
        auto s0 = std::lower_bound(m_StaticCells.begin(), m_StaticCells.end(), key, byKey);
        for (size_t p = i; p < end; ++p) {
            const Body& a = m_Dynamic[m_DynamicCells[p].second];
            // With cell size 4, bounds (0,0)-(5,5) and (3,3)-(9,9) share four cells, but their
            // corner (3,3) lies in cell (0,0), so only that cell passes the pair on. The bounds
            // test must come first, since the corner means nothing for bounds that do not meet.
            auto corner = [&](const Body& b) {
                return KeyAt({std::max(a.shape.min.x, b.shape.min.x), std::max(a.shape.min.y, b.shape.min.y)});
            };
            for (size_t q = p + 1; q < end; ++q) {
                const Body& b = m_Dynamic[m_DynamicCells[q].second];
                if (a.shape.BoundsOverlap(b.shape) && corner(b) == key) Consider(a, b);
            }
            for (auto s = s0; s != m_StaticCells.end() && s->first == key; ++s) {
                const Body& b = m_Static[s->second];
                // The static grid also holds bodies that do not take part at the moment, so that
                // is checked here.
                if (a.shape.BoundsOverlap(b.shape) && corner(b) == key && Participates(*b.collider)) Consider(a, b);
            }
        }
        i = end;
    }
    // The few colliders too big for the grid are checked against everything.
    for (uint32_t h : m_StaticHuge) {
        const Body& s = m_Static[h];
        if (!Participates(*s.collider)) continue;
        // Huge moving bodies are skipped because the next loop tests them against every static
        // body, huge ones included.
        for (const Body& d : m_Dynamic)
            if (d.shapeValid && !d.huge) Consider(d, s);
    }
    for (uint32_t h : m_DynamicHuge) {
        const Body& a = m_Dynamic[h];
        for (uint32_t k = 0; k < m_Dynamic.size(); ++k) {
            const Body& b = m_Dynamic[k];
            // Two huge bodies meet once, from the lower index: 2 and 5 are tested when h is 2 and
            // skipped when h is 5.
            if (k != h && b.shapeValid && (!b.huge || k > h)) Consider(a, b);
        }
        for (const Body& s : m_Static)
            if (Participates(*s.collider)) Consider(a, s);
    }

    std::sort(m_Found.begin(), m_Found.end());
    m_Found.erase(std::unique(m_Found.begin(), m_Found.end()), m_Found.end());
    m_Exits.clear();
    m_Enters.clear();
    // Both inputs must be sorted by Pair's operator<. If the old contacts are {A, B} and the new
    // ones {B, C}, A becomes an exit, C an enter, and B sends nothing.
    std::set_difference(m_Contacts.begin(), m_Contacts.end(), m_Found.begin(), m_Found.end(),
                        std::back_inserter(m_Exits));
    std::set_difference(m_Found.begin(), m_Found.end(), m_Contacts.begin(), m_Contacts.end(),
                        std::back_inserter(m_Enters));
    // The new contacts are in place before any listener runs, so a Forget made from a callback
    // edits the current set. No body or cell is read after this point, which lets listeners
    // register colliders or run queries.
    m_Contacts.swap(m_Found);
    if (m_Exits.empty() && m_Enters.empty()) return;

    // Listeners may enable, disable or destroy colliders: work on copies and look every
    // collider up again before each event.
    std::vector<Pair> exits = std::move(m_Exits), enters = std::move(m_Enters);
    for (const Pair& p : exits) {
        Collider2D* a = ResolveCollider(p.a);
        Collider2D* b = ResolveCollider(p.b);
        if (a && b) Send(a, b, false);
    }
    for (const Pair& p : enters) {
        Collider2D* a = ResolveCollider(p.a);
        Collider2D* b = ResolveCollider(p.b);
        if (a && b) Send(a, b, true);
    }
    m_Exits = std::move(exits);  // keep the capacity
    m_Enters = std::move(enters);
}

void Physics2D::Send(Collider2D* a, Collider2D* b, bool enter) {
    Ref<Collider2D> ra(a), rb(b);
    auto deliver = [&](GameObject& to, const Ref<Collider2D>& other) {
        // A callback may add or remove components, so the loop walks a list of handles taken
        // beforehand instead of the live one.
        std::vector<Ref<Component>> listeners;
        listeners.reserve(to.Components().size());
        for (const auto& c : to.Components()) listeners.emplace_back(c.get());
        for (const auto& ref : listeners) {
            Component* c = ref.Get();
            Collider2D* o = other.Get();
            // Delivery to this object stops as soon as either collider is gone; a listener that is
            // gone or being destroyed is merely skipped.
            if (!o || !ra.Get() || !rb.Get()) return;
            if (!c || c->IsDestroyed()) continue;
            // Catching per listener lets the remaining ones still hear the event after one throws.
            try {
                if (enter)
                    c->OnTriggerEnter2D(*o);
                else
                    c->OnTriggerExit2D(*o);
            } catch (const std::exception& e) {
                Runtime::Current().ReportError(std::string("uncaught exception in a trigger callback: ") + e.what());
            } catch (...) {
                Runtime::Current().ReportError("uncaught exception in a trigger callback");
            }
        }
    };
    deliver(a->GetGameObject(), rb);
    // Callbacks on the first object may have destroyed either collider, so both are looked up
    // again before the second object is told.
    if (Collider2D* again = rb.Get(); again && ra.Get()) deliver(again->GetGameObject(), ra);
}

// ---- queries

int Physics2D::Query(Vec2 point, float radius, int layerMask, std::span<Collider2D*> out) {
    if (m_StaticDirty) RebuildStatic();
    m_QueryHits.clear();
    // A static body can sit in several cells, and the stamp marks it as tested in this query
    // without clearing marks each time. New bodies start at stamp 0, so on wrap-around the old
    // marks are reset and 0 is skipped.
    if (++m_Stamp == 0) {
        for (Body& b : m_Static) b.stamp = 0;
        m_Stamp = 1;
    }
    const Shape2D q = Shape2D::Circle(point, radius);
    auto test = [&](Collider2D& c, const Shape2D& s) {
        if (!LayerMask::Contains(layerMask, c.Layer()) || !Participates(c) || !s.Overlaps(q)) return;
        // The squared distance gives the same order as the distance and saves the root.
        m_QueryHits.emplace_back((s.center - point).SqrLength(), &c);
    };
    int32_t x0, y0, x1, y1;
    CellRange(q, x0, y0, x1, y1);
    // Beyond 256 cells, looking up each one is replaced by a plain pass over the static bodies.
    // That pass already covers the huge ones, which the grid branch must add itself.
    if ((int64_t(x1) - x0 + 1) * (int64_t(y1) - y0 + 1) > 4 * MaxCellsPerBody) {
        for (const Body& b : m_Static) test(*b.collider, b.shape);
    } else {
        auto byKey = [](const CellEntry& e, uint64_t k) { return e.first < k; };
        for (int32_t x = x0; x <= x1; ++x)
            for (int32_t y = y0; y <= y1; ++y) {
                uint64_t key = Key(x, y);
                for (auto s = std::lower_bound(m_StaticCells.begin(), m_StaticCells.end(), key, byKey);
                     s != m_StaticCells.end() && s->first == key; ++s) {
                    Body& b = m_Static[s->second];
                    if (b.stamp == m_Stamp) continue;
                    b.stamp = m_Stamp;
                    test(*b.collider, b.shape);
                }
            }
        for (uint32_t h : m_StaticHuge) test(*m_Static[h].collider, m_Static[h].shape);
    }
    // Moving colliders are read fresh, so a query right after a move sees the new place.
    for (Body& b : m_Dynamic)
        if (Participates(*b.collider)) test(*b.collider, MovingShape(b));

    // Equal distances are settled by id, so the result does not depend on the order of the body
    // lists.
    std::sort(m_QueryHits.begin(), m_QueryHits.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first
                                  : x.second->InstanceId().Packed() < y.second->InstanceId().Packed();
    });
    size_t n = std::min(m_QueryHits.size(), out.size());
    for (size_t i = 0; i < n; ++i) out[i] = m_QueryHits[i].second;
    return static_cast<int>(n);
}

std::vector<Collider2D*> Physics2D::OverlapCircle(Vec2 point, float radius, int layerMask, int maxResults) {
    if (maxResults <= 0) return {};
    // The empty span makes Query write nothing out; the sorted hits are then taken from
    // m_QueryHits, which holds them until the next query.
    Query(point, radius, layerMask, {});
    size_t n = std::min(m_QueryHits.size(), static_cast<size_t>(maxResults));
    std::vector<Collider2D*> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = m_QueryHits[i].second;
    return out;
}

int Physics2D::OverlapCircle(Vec2 point, float radius, std::span<Collider2D*> results, int layerMask) {
    return Query(point, radius, layerMask, results);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
    Collider2D* hit = nullptr;
    // With room for one result, this gives the collider whose centre is nearest to the point.
    return Query(point, 0, layerMask, std::span<Collider2D*>(&hit, 1)) ? hit : nullptr;
}

}  // namespace Kestrune::Engine
