/*
 * Tests that world positions and sizes which transforms keep between reads never go stale. The
 * main test makes random changes to a mixed hierarchy and, after each one, compares what an object
 * reports with a copy of its ancestor chain built from scratch. A table of cases then checks that
 * WorldVersion differs after a change to the object or its ancestors and stays the same otherwise.
 * A last test follows a disabled object while its parent moves.
 */
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Random.h"

using namespace Kestrune::Engine;

namespace {

// A mixed hierarchy: plain transforms and rectangles, rectangles under plain parents and the
// other way round, a stretched row whose cell follows its size.
struct Tree {
    // Plain pointers that the tree never frees. Random picks index this list, so an object left
    // out of it is neither changed nor read directly.
    std::vector<GameObject*> nodes;

    Tree() {
        auto* root = GameObject::Create("root");
        auto* panel = GameObject::CreateUI("panel", root);
        panel->GetRectTransform()->Place({40, -20}, {600, 400});
        auto* row = GameObject::CreateUI("row", panel);
        row->GetRectTransform()->Stretch(10, 20, 30, 40);
        auto* cell = GameObject::CreateUI("cell", row);
        // The anchors span 0 to 0.3 of the row's width and the size delta adds nothing in x, so
        // the cell is 0.3 times as wide as the row. A change of the panel's size thus reaches it
        // through two levels.
        cell->GetRectTransform()->SetAnchors({0, 1}, {0.3f, 1});
        cell->GetRectTransform()->SetPivot({0, 1});
        cell->GetRectTransform()->SetSizeDelta({0, 50});
        auto* marker = GameObject::Create("marker", cell);
        marker->GetTransform().SetLocalPosition({5, 7, 0});
        auto* badge = GameObject::CreateUI("badge", marker);
        auto* side = GameObject::CreateUI("side", panel);
        side->GetRectTransform()->SetAnchors({1, 0}, {1, 1});
        // A second root, so that reparenting can move objects between separate trees.
        auto* loose = GameObject::Create("loose");
        nodes = {root, panel, row, cell, marker, badge, side, loose};
    }
};

// Everything a transform works out from its ancestors, bit for bit.
struct Derived {
    // Floats are kept as bit patterns so that the comparison is exact: a last-digit difference
    // counts, and so does 0 against -0.
    std::vector<uint32_t> bits;
    static Derived Of(const Transform& t) {
        Derived d;
        auto add = [&](Vec3 v) {
            for (float f : {v.x, v.y, v.z}) d.bits.push_back(std::bit_cast<uint32_t>(f));
        };
        add(t.Position());
        add(t.LocalPosition());
        // A point off the origin also brings in rotation and scale, which the position alone would
        // not show.
        add(t.TransformPoint({3, -4, 1}));
        // Only rectangles add a size, so a rectangle's list is three entries longer than a plain
        // transform's.
        if (auto* rt = t.GetGameObject().GetRectTransform()) add(Vec3(rt->Size()));
        return d;
    }
    bool operator==(const Derived&) const = default;
};

// The same chain built afresh from the objects' own settings: nothing in it was ever cached.
Derived FreshCopyOf(const GameObject& g) {
    std::vector<const GameObject*> chain;
    // Inserting at the front puts the root first, so that in the loop below a parent's copy exists
    // before its child is made.
    for (const GameObject* at = &g; at; at = at->Parent()) chain.insert(chain.begin(), at);
    GameObject* parent = nullptr;
    for (const GameObject* src : chain) {
        const Transform& from = src->GetTransform();
        // The last argument makes the copy a rectangle exactly when its source is one.
        GameObject* copy = GameObject::Create(src->Name() + " copy", parent, src->GetRectTransform() != nullptr);
        Transform& to = copy->GetTransform();
        to.SetLocalRotation(from.LocalRotation());
        to.SetLocalScale(from.LocalScale());
        if (const RectTransform* r = src->GetRectTransform()) {
            RectTransform* c = copy->GetRectTransform();
            c->SetAnchors(r->AnchorMin(), r->AnchorMax());
            c->SetPivot(r->Pivot());
            c->SetSizeDelta(r->SizeDelta());
            // Only z is carried over here. The anchored position set next supplies x and y, so it
            // has to come after this call.
            c->SetLocalPosition({0, 0, r->LocalPosition().z});
            c->SetAnchoredPosition(r->AnchoredPosition());
        } else {
            to.SetLocalPosition(from.LocalPosition());
        }
        parent = copy;
    }
    // After the loop, parent is the copy of g itself, the last one in the chain.
    Derived d = Derived::Of(parent->GetTransform());
    GameObject* top = parent;
    while (top->Parent()) top = top->Parent();
    // Destroying the topmost copy takes the whole chain with it, so the climb from the last copy
    // comes first.
    GameObject::Destroy(top);
    return d;
}

// One change to one object of the tree, picked by the random source.
void RandomChange(Tree& tree, RandomSource& rnd) {
    GameObject* g = tree.nodes[size_t(rnd.Range(0, int(tree.nodes.size())))];
    Transform& t = g->GetTransform();
    RectTransform* rt = g->GetRectTransform();
    auto v2 = [&] { return Vec2{rnd.Range(-300.0f, 300.0f), rnd.Range(-300.0f, 300.0f)}; };
    auto frac = [&] { return Vec2{rnd.Value(), rnd.Value()}; };
    // The upper bound is exclusive: a rectangle draws 0 to 11, where 11 lands in the default case,
    // and a plain transform draws 0 to 6. That keeps the cases which use rt away from objects
    // where it is null.
    switch (rnd.Range(0, rt ? 12 : 7)) {
        case 0: t.SetLocalPosition({rnd.Range(-500.0f, 500.0f), rnd.Range(-500.0f, 500.0f), rnd.Range(-1.0f, 1.0f)}); break;
        case 1: t.SetLocalEulerAngles({0, 0, rnd.Range(0.0f, 360.0f)}); break;
        case 2: t.SetLocalScale({rnd.Range(0.5f, 2.0f), rnd.Range(0.5f, 2.0f), 1}); break;
        case 3: t.SetPosition({rnd.Range(-500.0f, 500.0f), rnd.Range(-500.0f, 500.0f), 0}); break;
        case 4: t.SetLocalPosition(t.LocalPosition()); break;  // the same again
        // Two numbers lead here, so a change of parent is twice as likely as any other single
        // change.
        case 5:
        case 6: {
            // A new parent that is not below it (or none), keeping the world place or not.
            GameObject* to = tree.nodes[size_t(rnd.Range(0, int(tree.nodes.size())))];
            // Attaching an object to itself or to its own descendant would close a loop in the
            // hierarchy, so such a pick turns the object into a root instead.
            if (to == g || to->IsChildOf(g)) to = nullptr;
            g->SetParent(to, rnd.Range(0, 2) == 0);
            break;
        }
        // The two corners are drawn independently, so the minimum may exceed the maximum and
        // inverted anchors are covered too.
        case 7: rt->SetAnchors(frac(), frac()); break;
        case 8: rt->SetPivot(frac()); break;
        case 9: rt->SetSizeDelta(v2()); break;
        case 10: rt->SetAnchoredPosition(v2()); break;
        default: rt->SetSize({rnd.Range(10.0f, 500.0f), rnd.Range(10.0f, 500.0f)}); break;
    }
}

TEST(TransformCache, WhatIsReadAfterAnyChangeEqualsAFreshWalk) {
    HeadlessRunner r(1);
    Tree tree;
    // A fixed seed makes the run repeatable, so the step number in a failure message leads back to
    // the same change.
    RandomSource rnd(2024);
    for (int step = 0; step < 400; ++step) {
        RandomChange(tree, rnd);
        // Read only a part, so that fresh and stale transforms mix before the next change.
        GameObject* read = tree.nodes[size_t(rnd.Range(0, int(tree.nodes.size())))];
        const Derived cached = Derived::Of(read->GetTransform());
        ASSERT_EQ(cached, FreshCopyOf(*read)) << "step " << step << ", " << read->Name();
        // True at steps 49, 99 and so on up to 399. Comparing the whole tree then catches stale
        // values in objects that the single random read happened to miss.
        if (step % 50 == 49) {
            for (GameObject* g : tree.nodes) ASSERT_EQ(Derived::Of(g->GetTransform()), FreshCopyOf(*g)) << g->Name();
            r.Step();  // frees the copies
        }
    }
}

struct VersionCase {
    const char* name;
    // Gets grandparent, parent, the object itself, its child and its sibling.
    std::function<void(std::vector<GameObject*>&)> act;
    // Whether the version of the object itself must differ after act has run.
    bool moves;
};

class WorldVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(WorldVersion, MovesExactlyWhenTheObjectOrAnAncestorChanged) {
    HeadlessRunner r(1);
    auto* grand = GameObject::CreateUI("grand", nullptr);
    auto* parent = GameObject::CreateUI("parent", grand);
    auto* self = GameObject::CreateUI("self", parent);
    // Stretched to its parent, so a change of the parent's size alone must change it too.
    self->GetRectTransform()->Stretch(10, 10, 10, 10);
    auto* child = GameObject::CreateUI("child", self);
    auto* sibling = GameObject::CreateUI("sibling", parent);
    std::vector<GameObject*> n{grand, parent, self, child, sibling};
    // Reading each position first brings the transforms up to date, so that a later change in the
    // version can come only from act.
    for (GameObject* g : n) g->GetTransform().Position();
    const uint32_t before = self->GetTransform().WorldVersion();
    EXPECT_EQ(self->GetTransform().WorldVersion(), before) << "reading twice is no change";
    GetParam().act(n);
    const uint32_t after = self->GetTransform().WorldVersion();
    // Only inequality matters; how far the version moves is left open.
    EXPECT_EQ(after != before, GetParam().moves);
}

// The indices follow the order handed to act: 0 grandparent, 1 parent, 2 the object, 3 child, 4
// sibling. Reparenting counts as a change even though the world place is kept, because the chain
// above the object is new.
INSTANTIATE_TEST_SUITE_P(
    Runtime, WorldVersion,
    ::testing::Values(
        VersionCase{"ItMoved", [](auto& n) { n[2]->GetRectTransform()->SetAnchoredPosition({1, 0}); }, true},
        VersionCase{"ItsParentTurned", [](auto& n) { n[1]->GetTransform().SetLocalEulerAngles({0, 0, 30}); }, true},
        VersionCase{"ItsGrandparentScaled", [](auto& n) { n[0]->GetTransform().SetLocalScale({2, 2, 1}); }, true},
        VersionCase{"ItsParentGrewUnderItsStretch", [](auto& n) { n[1]->GetRectTransform()->SetSizeDelta({300, 100}); },
                    true},
        VersionCase{"ItsParentsPivotMoved", [](auto& n) { n[1]->GetRectTransform()->SetPivot({0, 0}); }, true},
        VersionCase{"ItWasReparented", [](auto& n) { n[2]->SetParent(n[4], true); }, true},
        VersionCase{"ItsChildMoved", [](auto& n) { n[3]->GetTransform().SetLocalPosition({5, 5, 0}); }, false},
        VersionCase{"ItsSiblingMoved", [](auto& n) { n[4]->GetRectTransform()->SetAnchoredPosition({9, 9}); }, false},
        VersionCase{"SetToWhatItIs",
                    [](auto& n) {
                        RectTransform* rt = n[2]->GetRectTransform();
                        // Writing back equal values must not count as a change, on the object or
                        // on an ancestor. The parent's scale was never set, so the {1, 1, 1} below
                        // is what it already has.
                        rt->SetLocalPosition(rt->LocalPosition());
                        rt->SetSizeDelta(rt->SizeDelta());
                        n[1]->GetTransform().SetLocalScale({1, 1, 1});
                    },
                    false},
        VersionCase{"FramesGoBy", [](auto&) { Runtime::Current().Step(1.0f / 60); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransformCache, ADisabledObjectStillFollowsItsParent) {
    HeadlessRunner r(1);
    auto* board = GameObject::Create("board");
    auto* cell = GameObject::Create("cell", board);
    cell->GetTransform().SetLocalPosition({2, 0, 0});
    // This read matters: it works out the position before the object is disabled, so a value that
    // was wrongly kept would show up later as {2, 0, 0}.
    EXPECT_EQ(cell->GetTransform().Position(), Vec3(2, 0, 0));
    cell->SetActive(false);
    board->GetTransform().SetLocalPosition({10, 0, 0});
    board->GetTransform().SetLocalEulerAngles({0, 0, 90});
    // The board's quarter turn takes the local {2, 0} to {0, 2}, and its own place adds {10, 0},
    // giving {10, 2}.
    const Vec3 hidden = cell->GetTransform().Position();
    EXPECT_NEAR(hidden.x, 10, 1e-4);
    EXPECT_NEAR(hidden.y, 2, 1e-4);
    cell->SetActive(true);
    // Enabling the object again must not alter the result, hence the exact comparison.
    EXPECT_EQ(cell->GetTransform().Position(), hidden);
}

}  // namespace
