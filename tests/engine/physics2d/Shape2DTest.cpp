/*
 * Checks collider geometry and trigger events in 2D physics. The table test places one box and one
 * circle through their transforms, then compares the world shapes built from them. The random test
 * keeps a set of touching pairs purely from enter and exit events and, after each step, compares
 * it with a set rebuilt from the shapes. Both sets hold ordered pairs of instance ids, so one
 * overlap makes two entries.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Random.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"

using namespace Kestrune::Engine;

namespace {

struct ShapeCase {
    const char* name;
    // world placement of a box collider and a circle collider
    Vec3 boxPos, boxEuler, boxScale;
    // Size before scaling: in ScaledBox a width of 1 under scale 4 reaches x = 2, so a circle
    // centred at 1.9 lies on the box.
    Vec2 boxSize;
    Vec3 circlePos;
    float radius;
    bool overlaps;
};

class ColliderShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ColliderShapes, FollowTheTransform) {
    const ShapeCase& c = GetParam();
    HeadlessRunner r(1);
    auto* box = GameObject::Create("box");
    box->GetTransform().SetPosition(c.boxPos);
    box->GetTransform().SetEulerAngles(c.boxEuler);
    box->GetTransform().SetLocalScale(c.boxScale);
    box->AddComponent<BoxCollider2D>(c.boxSize);
    auto* circle = GameObject::Create("circle");
    circle->GetTransform().SetPosition(c.circlePos);
    circle->AddComponent<CircleCollider2D>(c.radius);
    Shape2D a = box->GetComponent<Collider2D>()->ComputeWorldShape();
    Shape2D b = circle->GetComponent<Collider2D>()->ComputeWorldShape();
    EXPECT_EQ(a.Overlaps(b), c.overlaps);
    EXPECT_EQ(b.Overlaps(a), c.overlaps);
}

const float kDiag = 0.70710678f;

// TouchingCounts puts both edges at x = 0.5, so contact without depth is an overlap.
// NearTheCornerButOutside has its centre 0.566 from the corner, beyond the radius of 0.5, though
// the bounding squares overlap. RotatedEdgeIsCloser would hit an unturned box, whose corner is
// 0.141 away; turned, the face lies 0.5 from the origin and the circle's centre 0.849, a gap of
// 0.349 against a radius of 0.2.
INSTANTIATE_TEST_SUITE_P(
    Physics, ColliderShapes,
    ::testing::Values(
        ShapeCase{"Apart", {0, 0, 0}, {}, {1, 1, 1}, {1, 1}, {2, 0, 0}, 0.4f, false},
        ShapeCase{"TouchingCounts", {0, 0, 0}, {}, {1, 1, 1}, {1, 1}, {1, 0, 0}, 0.5f, true},
        ShapeCase{"NearTheCornerButOutside", {0, 0, 0}, {}, {1, 1, 1}, {1, 1}, {0.9f, 0.9f, 0}, 0.5f, false},
        // Turned 45 degrees the corner points along x: reaches 0.707.
        ShapeCase{"RotatedCornerReaches", {0, 0, 0}, {0, 0, 45}, {1, 1, 1}, {1, 1}, {kDiag + 0.29f, 0, 0}, 0.3f, true},
        ShapeCase{"RotatedEdgeIsCloser", {0, 0, 0}, {0, 0, 45}, {1, 1, 1}, {1, 1}, {0.6f, 0.6f, 0}, 0.2f, false},
        ShapeCase{"ScaledBox", {0, 0, 0}, {}, {4, 1, 1}, {1, 1}, {1.9f, 0, 0}, 0.1f, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Against a brute-force answer: a crowd of colliders of every kind (static cells, moving
// pieces, turned boxes, one collider bigger than the grid allows) moving at random. The set of
// pairs told by enter/exit events must equal the set that truly overlaps, every frame.
class PairLog : public Component {
public:
    std::set<std::pair<uint64_t, uint64_t>>* pairs = nullptr;
    void OnTriggerEnter2D(Collider2D& other) override { Edit(other, true); }
    void OnTriggerExit2D(Collider2D& other) override { Edit(other, false); }

private:
    // Each object logs itself first, so the two partners of an overlap store mirrored keys. A
    // failed insert means a second enter with no exit between; an erase count of 0 means the pair
    // was not in the set.
    void Edit(Collider2D& other, bool add) {
        auto key = std::make_pair(GetGameObject().InstanceId().Packed(), other.GetGameObject().InstanceId().Packed());
        if (add)
            EXPECT_TRUE(pairs->insert(key).second) << "double enter";
        else
            EXPECT_EQ(pairs->erase(key), 1u) << "exit without enter";
    }
};

TEST(PhysicsGrid, EventsMatchBruteForceOverRandomMotion) {
    std::set<std::pair<uint64_t, uint64_t>> told;  // outlives the engine, whose shutdown sends exits
    HeadlessRunner r(42);
    std::vector<Collider2D*> all;
    std::vector<GameObject*> movers;
    // Cells are added first and fill indices 0 to 224 of `all`; the on/off switch in the frame
    // loop draws from that front part.
    auto add = [&](GameObject* g, Collider2D* c) {
        g->AddComponent<PairLog>()->pairs = &told;
        all.push_back(c);
    };
    for (int x = 0; x < 15; ++x)
        for (int y = 0; y < 15; ++y) {
            auto* g = GameObject::Create("cell");
            g->GetTransform().SetPosition({float(x), float(y)});
            auto* b = g->AddComponent<BoxCollider2D>(Vec2{0.9f, 0.9f});
            b->SetTrigger(true);
            b->SetStatic(true);
            add(g, b);
        }
    RandomSource& rnd = r.GetEngine().GetRandom();
    for (int i = 0; i < 30; ++i) {
        auto* g = GameObject::Create("mover");
        g->GetTransform().SetPosition({rnd.Range(0.0f, 14.0f), rnd.Range(0.0f, 14.0f)});
        Collider2D* c;
        // Kinds repeat every six movers: trigger box, solid circle, trigger circle, solid box,
        // trigger circle, solid circle.
        if (i % 3 == 0) {
            auto* b = g->AddComponent<BoxCollider2D>(Vec2{rnd.Range(0.2f, 2.0f), rnd.Range(0.2f, 2.0f)});
            g->GetTransform().SetEulerAngles({0, 0, rnd.Range(0.0f, 90.0f)});
            c = b;
        } else {
            c = g->AddComponent<CircleCollider2D>(rnd.Range(0.05f, 0.8f));
        }
        c->SetTrigger(i % 2 == 0);
        add(g, c);
        movers.push_back(g);
    }
    auto* giant = GameObject::Create("giant");
    auto* gb = giant->AddComponent<BoxCollider2D>(Vec2{9, 0.5f});  // far more cells than one collider may hold
    gb->SetTrigger(true);
    add(giant, gb);
    movers.push_back(giant);

    for (int frame = 0; frame < 120; ++frame) {
        for (auto* g : movers) {
            Vec3 p = g->GetTransform().Position();
            g->GetTransform().SetPosition({std::clamp(p.x + rnd.Range(-0.4f, 0.4f), -1.0f, 15.0f),
                                           std::clamp(p.y + rnd.Range(-0.4f, 0.4f), -1.0f, 15.0f)});
        }
        // Frames 5, 25, 45 and so on switch a collider off; frames 15, 35, 55 switch one on. The
        // draws are independent, so it need not be the same one.
        if (frame % 10 == 5) all[static_cast<size_t>(rnd.Range(0, 225))]->SetEnabled(frame % 20 != 5);
        r.Step();
        std::set<std::pair<uint64_t, uint64_t>> truth;
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                Collider2D* a = all[i];
                Collider2D* b = all[j];
                if (!a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) continue;
                if (!a->IsTrigger() && !b->IsTrigger()) continue;
                if (a->IsStatic() && b->IsStatic()) continue;
                if (!a->ComputeWorldShape().Overlaps(b->ComputeWorldShape())) continue;
                uint64_t ga = a->GetGameObject().InstanceId().Packed(), gb2 = b->GetGameObject().InstanceId().Packed();
                truth.insert({ga, gb2});
                truth.insert({gb2, ga});
            }
        // Stops at the first bad frame: `told` carries over, so one lost event would also spoil
        // the frames after it.
        ASSERT_EQ(told, truth) << "frame " << frame;
    }
    EXPECT_GT(told.size(), 10u);  // the crowd really did overlap
}

}  // namespace
