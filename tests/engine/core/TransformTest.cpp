/*
 * Checks transform arithmetic against results worked out by hand. The first tests place objects
 * under turned and scaled parents, move them in world space and change their parents. One test
 * converts rotations to Euler angles and back, and a table of rectangles checks how anchors,
 * pivot, offset and size delta combine inside a canvas of known size.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"

using namespace Kestrune::Engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, WorldPositionThroughRotatedScaledParents) {
    HeadlessRunner r(1);
    auto* p = GameObject::Create("p");
    p->GetTransform().SetLocalPosition({10, 0, 0});
    p->GetTransform().SetLocalEulerAngles({0, 0, 90});
    p->GetTransform().SetLocalScale({2, 2, 1});
    auto* c = GameObject::Create("c", p);
    c->GetTransform().SetLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then the parent's place: {1, 0} becomes {2, 0}, then {0,
    // 2}, then {10, 2}.
    ExpectNear(c->GetTransform().Position(), {10, 2, 0});
    c->GetTransform().SetPosition({0, 0, 0});
    // The same steps undone: the world origin lies at {-10, 0} from the parent, turning back by 90
    // degrees gives {0, 10}, and halving gives {0, 5}.
    ExpectNear(c->GetTransform().LocalPosition(), {0, 5, 0});
    ExpectNear(c->GetTransform().InverseTransformPoint(c->GetTransform().TransformPoint({3, 4, 0})), {3, 4, 0});
    // The child has no rotation of its own, so the 90 degrees come from the parent.
    EXPECT_NEAR(c->GetTransform().EulerAngles().z, 90, 1e-3);
}

TEST(Transform, SetParentKeepingOrNotKeepingTheWorldPosition) {
    HeadlessRunner r(1);
    auto* a = GameObject::Create("a");
    a->GetTransform().SetLocalPosition({5, 5, 0});
    a->GetTransform().SetLocalEulerAngles({0, 0, 180});
    auto* b = GameObject::Create("b");
    b->GetTransform().SetLocalPosition({1, 2, 0});

    b->SetParent(a, true);
    ExpectNear(b->GetTransform().Position(), {1, 2, 0});
    // Seen from a, the point {1, 2} is offset by {-4, -3}, and undoing the half turn flips both
    // signs.
    ExpectNear(b->GetTransform().LocalPosition(), {4, 3, 0});
    EXPECT_NEAR(b->GetTransform().EulerAngles().z, 0, 1e-3);

    // Detaching with the world place kept makes the local position {1, 2} again. The next call
    // then reuses those numbers under a, where they mean {5 - 1, 5 - 2} = {4, 3}.
    b->SetParent(nullptr, true);
    b->SetParent(a, false);
    ExpectNear(b->GetTransform().LocalPosition(), {1, 2, 0});
    ExpectNear(b->GetTransform().Position(), {4, 3, 0});
}

// The rotations are compared, not the angles, because different triples can describe the same
// rotation: 270 and -90 degrees about z, for instance.
TEST(Transform, EulerRoundTrip) {
    for (Vec3 e : {Vec3{0, 0, 0}, Vec3{0, 0, 270}, Vec3{30, 40, 50}, Vec3{0, 180, 0}, Vec3{350, 10, 90}}) {
        Quat q = Quat::Euler(e);
        Quat back = Quat::Euler(q.ToEuler());
        EXPECT_LT(Quat::Angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
}

struct RectCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Vec2 expectSize, expectCenter;  // centre in canvas space
};

class RectTransformTest : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectTransformTest, PlacesInsideItsParent) {
    HeadlessRunner r(1);
    auto* canvas = GameObject::CreateUI("canvas", nullptr);
    auto* cr = canvas->GetRectTransform();
    // With both anchors at one point, the size delta is the whole size, so the canvas is exactly
    // 1080 by 1920. Its centre is the origin, and its edges lie at 540 and 960 either side.
    cr->SetAnchors({0, 0}, {0, 0});
    cr->SetSizeDelta({1080, 1920});
    auto* e = GameObject::CreateUI("e", canvas);
    auto* rt = e->GetRectTransform();
    const auto& c = GetParam();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetAnchoredPosition(c.anchored);
    rt->SetSizeDelta(c.sizeDelta);
    // The size is the anchors' share of the parent plus the size delta: for StretchWithInsets that
    // is 1080 - 40 = 1040 by 1920 - 80 = 1840.
    EXPECT_NEAR(rt->Size().x, c.expectSize.x, 1e-3);
    EXPECT_NEAR(rt->Size().y, c.expectSize.y, 1e-3);
    Rect w = rt->WorldRect();
    EXPECT_NEAR(w.Center().x, c.expectCenter.x, 1e-3);
    EXPECT_NEAR(w.Center().y, c.expectCenter.y, 1e-3);
}

// In TopLeftCorner the pivot sits {20, -30} from the corner {-540, 960}, and half the size adds
// {50, -25}, so the centre is {-470, 905}. BottomBar starts 10 above the lower edge and is 150
// high, which puts its centre at -960 + 10 + 75 = -875.
INSTANTIATE_TEST_SUITE_P(
    Runtime, RectTransformTest,
    ::testing::Values(RectCase{"Centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {200, 100}, {0, 0}},
                      RectCase{"TopLeftCorner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {100, 50}, {-540 + 70, 960 - 55}},
                      RectCase{"StretchWithInsets", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -80}, {1040, 1840}, {0, 0}},
                      RectCase{"BottomBar", {0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {0, 150}, {1080, 150}, {0, -960 + 85}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
