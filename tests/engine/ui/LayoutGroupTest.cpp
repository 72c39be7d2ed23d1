/*
 * Checks where horizontal and vertical layout groups put their children. The table of cases runs
 * through one parameterized test, which builds a parent with three children, copies the case's
 * settings to the group, lays it out at once and compares world rectangles. A separate test leaves
 * the layout to the frame loop and changes the children between frames.
 */
#include <vector>

#include "UiFixture.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

namespace Kestrune::Engine::Testing {
namespace {

// A 600 x 400 parent at the origin with three children of 100 x 50, 200 x 60 and 50 x 40.
struct LayoutCase {
    // Goes into the failure messages, as the test's own name carries just an index.
    const char* name;
    bool vertical;
    // In the order left, right, top, bottom: {10, 0, 20, 0} puts the first child at x = -300 + 10
    // and its bottom at y = 200 - 20 - 50 = 130.
    Padding padding;
    float spacing;
    TextAnchor alignment;
    // Control lets the group set a child's size on that axis, and expand shares out the free room.
    // With the four off, children keep their own sizes.
    bool controlWidth, controlHeight, expandWidth, expandHeight;
    std::vector<Rect> expected;  // world rectangles (x, y = bottom-left)
};

// The fixture already derives from Test, so the parameter comes from WithParamInterface, which
// adds no second Test base.
class LayoutTest : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, ChildrenLandWhereTheGroupSays) {
    const LayoutCase& c = GetParam();
    GameObject* canvas = UiBuilder::MakeCanvas("C");
    GameObject* parent = UiBuilder::MakeNode(canvas, "Group", {0, 0}, {600, 400});
    // The widths add up to 350 and the heights to 150, the sums that the expected positions build
    // on.
    const Vec2 sizes[3] = {{100, 50}, {200, 60}, {50, 40}};
    std::vector<GameObject*> kids;
    // The start at {999, 999} is far from every expected place, so a child that the group failed
    // to move shows up.
    for (int i = 0; i < 3; ++i) kids.push_back(UiBuilder::MakeNode(parent, "K" + std::to_string(i), {999, 999}, sizes[i]));
    // An inactive child and an ignored child take no room.
    UiBuilder::MakeNode(parent, "Hidden", {0, 0}, {500, 500})->SetActive(false);
    // At 500 x 500 the two extra children would push the centred and lower-right blocks out of
    // place if they were counted.
    UiBuilder::MakeNode(parent, "Ignored", {0, 0}, {500, 500})->AddComponent<LayoutElement>()->ignoreLayout = true;
    // The casts give both branches one type, since pointers to two different derived classes have
    // no common type in a conditional expression.
    LayoutGroup* g = c.vertical ? static_cast<LayoutGroup*>(parent->AddComponent<VerticalLayoutGroup>())
                                : static_cast<LayoutGroup*>(parent->AddComponent<HorizontalLayoutGroup>());
    g->padding = c.padding;
    g->spacing = c.spacing;
    g->childAlignment = c.alignment;
    g->childControlWidth = c.controlWidth;
    g->childControlHeight = c.controlHeight;
    g->childForceExpandWidth = c.expandWidth;
    g->childForceExpandHeight = c.expandHeight;
    // Lays out without a frame, so the settings above must be in place first.
    g->LayoutNow();
    for (size_t i = 0; i < c.expected.size(); ++i) {
        Rect r = kids[i]->GetRectTransform()->WorldRect();
        const Rect& e = c.expected[i];
        // The tolerance covers thirds written to three decimals, such as 163.333.
        EXPECT_NEAR(r.x, e.x, 0.01) << c.name << " child " << i;
        EXPECT_NEAR(r.y, e.y, 0.01) << c.name << " child " << i;
        EXPECT_NEAR(r.width, e.width, 0.01) << c.name << " child " << i;
        EXPECT_NEAR(r.height, e.height, 0.01) << c.name << " child " << i;
    }
}

// Parent rectangle: x -300..300, y -200..200.
const LayoutCase Cases[] = {
    {"vertical, upper left, padding and spacing", true, {10, 0, 20, 0}, 5, TextAnchor::UpperLeft, false, false, false, false,
     {{-290, 130, 100, 50}, {-290, 65, 200, 60}, {-290, 20, 50, 40}}},
    {"vertical, middle centre", true, {}, 10, TextAnchor::MiddleCenter, false, false, false, false,
     // block height 50 + 60 + 40 + 20 = 170, starting 115 below the top
     {{-50, 35, 100, 50}, {-100, -35, 200, 60}, {-25, -85, 50, 40}}},
    {"vertical, lower right", true, {0, 30, 0, 10}, 0, TextAnchor::LowerRight, false, false, false, false,
     {{170, -90, 100, 50}, {70, -150, 200, 60}, {220, -190, 50, 40}}},
    {"horizontal, upper left", false, {20, 0, 10, 0}, 15, TextAnchor::UpperLeft, false, false, false, false,
     {{-280, 140, 100, 50}, {-165, 130, 200, 60}, {50, 150, 50, 40}}},
    {"horizontal, middle centre", false, {}, 0, TextAnchor::MiddleCenter, false, false, false, false,
     {{-175, -25, 100, 50}, {-75, -30, 200, 60}, {125, -20, 50, 40}}},
    {"horizontal, controlled and expanded", false, {0, 0, 0, 0}, 30, TextAnchor::UpperLeft, true, true, true, true,
     // free width 600 - 350 - 60 = 190, a third of it to each child
     {{-300, -200, 163.333f, 400}, {-106.667f, -200, 263.333f, 400}, {186.667f, -200, 113.333f, 400}}},
};

// Test names may hold just letters, digits and underscores, so the index stands in for the case
// name with its spaces and commas.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutTest, ::testing::ValuesIn(Cases), [](const auto& info) {
    return "case" + std::to_string(info.index);
});

TEST_F(UiFixture, LayoutFollowsChildrenAddedAndHiddenAtRunTime) {
    GameObject* canvas = UiBuilder::MakeCanvas("C");
    GameObject* list = UiBuilder::MakeNode(canvas, "List", {0, 0}, {400, 600});
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    v->spacing = 10;
    GameObject* a = UiBuilder::MakeNode(list, "a", {0, 0}, {400, 100});
    GameObject* b = UiBuilder::MakeNode(list, "b", {0, 0}, {400, 100});
    runner.Step();
    // The list's top is at 600 / 2 = 300. Above b's bottom edge lie a, the gap and b itself: 100 +
    // 10 + 100 = 210.
    EXPECT_FLOAT_EQ(b->GetRectTransform()->WorldRect().y, 300 - 210);
    a->SetActive(false);
    runner.Step();
    // Hiding a gives back its height and its spacing too, so b moves to the top and its bottom is
    // at 200. A frame is enough, with no call to LayoutNow.
    EXPECT_FLOAT_EQ(b->GetRectTransform()->WorldRect().y, 300 - 100);
}

}  // namespace
}  // namespace Kestrune::Engine::Testing
