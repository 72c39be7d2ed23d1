/*
 * Checks which UI element a pointer reaches and when a press and release count as a click. The
 * tests build small canvases, step the engine, then send taps or raw pointer events and read click
 * counters, or ask EventSystem directly for the handler at a point. One table varies stacking and
 * blocking between two overlapping buttons, and another moves a button and probes its old and new
 * places. The last group covers drags, a button destroyed by its own click, and sprites seen
 * through a camera.
 */
#include <functional>
#include <string>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/render/Camera2D.h"
#include "engine/ui/Text.h"

#include <cctype>

namespace Kestrune::Engine::Testing {
namespace {

// Two buttons, "lower" and "upper", overlapping at the origin; each case changes the set-up and
// says which one a tap at the origin reaches.
struct Scene {
    GameObject* canvasA = nullptr;  // holds "lower"
    GameObject* canvasB = nullptr;  // holds "upper" unless a case moves it
    Button* lower = nullptr;
    Button* upper = nullptr;
};

// Both counts at zero mean that the tap was swallowed: something on top took it without passing it
// to the button below.
struct HitCase {
    const char* name;
    std::function<void(Scene&)> setup;
    int lowerClicks;
    int upperClicks;
};

class HitTest : public UiFixture, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, TapReachesTheTopmostInteractableTarget) {
    const HitCase& c = GetParam();
    int lowerClicks = 0, upperClicks = 0;
    Scene s;
    // Both canvases start with sorting order 0, so unless a case changes that, creation order
    // alone puts B on top.
    s.canvasA = UiBuilder::MakeCanvas("A", 0);
    s.canvasB = UiBuilder::MakeCanvas("B", 0);
    s.lower = CountingButton(s.canvasA, "lower", {0, 0}, {300, 300}, &lowerClicks);
    // This one spans -100 to 200 on both axes and the lower one -150 to 150, so the origin lies
    // inside both.
    s.upper = CountingButton(s.canvasB, "upper", {50, 50}, {300, 300}, &upperClicks);
    // The set-up runs before the first step, so the tap meets a scene that has been through a
    // frame in its changed form.
    c.setup(s);
    runner.Step();
    Tap({0, 0});
    EXPECT_EQ(lowerClicks, c.lowerClicks) << c.name;
    EXPECT_EQ(upperClicks, c.upperClicks) << c.name;
}

const HitCase Cases[] = {
    {"later root canvas draws on top", [](Scene&) {}, 0, 1},
    {"higher sorting order wins over creation order",
     [](Scene& s) { s.canvasA->GetComponent<Canvas>()->sortingOrder = 3; }, 1, 0},
    {"negative sorting order goes below", [](Scene& s) { s.canvasB->GetComponent<Canvas>()->sortingOrder = -1; }, 1, 0},
    {"later sibling is on top inside one canvas",
     [](Scene& s) { s.upper->GetGameObject().SetParent(s.canvasA, false); }, 0, 1},
    {"earlier sibling is below inside one canvas",
     [](Scene& s) {
         s.upper->GetGameObject().SetParent(s.canvasA, false);
         // Reparenting alone would leave this button as the later sibling, on top as in the case
         // above; moving it first puts it under "lower".
         s.upper->GetGameObject().SetAsFirstSibling();
     },
     1, 0},
    {"a non-interactable button on top swallows the tap", [](Scene& s) { s.upper->interactable = false; }, 0, 0},
    {"a non-interactable canvas group swallows the tap",
     [](Scene& s) { s.canvasB->AddComponent<CanvasGroup>()->interactable = false; }, 0, 0},
    {"a group that does not block raycasts lets the tap through",
     [](Scene& s) { s.upper->GetGameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false; }, 1, 0},
    {"a transparent group still blocks", [](Scene& s) { s.canvasB->AddComponent<CanvasGroup>()->alpha = 0; }, 0, 1},
    {"a disabled canvas is neither drawn nor hit", [](Scene& s) { s.canvasB->GetComponent<Canvas>()->SetEnabled(false); },
     1, 0},
    {"an inactive object is not hit", [](Scene& s) { s.upper->GetGameObject().SetActive(false); }, 1, 0},
    {"an image that is no raycast target is not hit",
     [](Scene& s) { s.upper->GetComponent<Image>()->raycastTarget = false; }, 1, 0},
    {"a label over a button leaves the tap to the button",
     [](Scene& s) {
         // The label covers both buttons' centres. With "upper" switched off, "lower" can only get
         // the tap if the label does not catch it.
         UiBuilder::MakeLabel(s.canvasB, "label", "over", 40, {0, 0}, {400, 400});
         s.upper->GetGameObject().SetActive(false);
     },
     1, 0},
    {"a nested canvas with its own sorting order rises above a later canvas",
     [](Scene& s) {
         GameObject* nested = UiBuilder::MakeNode(s.canvasA, "nested", {0, 0}, {1080, 1920});
         auto* c = nested->AddComponent<Canvas>();
         // Order 9 beats canvas B's 0, although the nested canvas lives inside A, which is below
         // B. The node is centred, so "lower" still covers the origin after the move.
         c->overrideSorting = true;
         c->sortingOrder = 9;
         s.lower->GetGameObject().SetParent(nested, false);
     },
     1, 0},
    {"a plain image blocks the button below it",
     [](Scene& s) {
         s.upper->SetEnabled(false);  // the image stays, its button no longer handles taps
     },
     0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, HitTest, ::testing::ValuesIn(Cases), [](const auto& info) {
    std::string n;
    // Test names may hold only letters, digits and underscores, so "a non-interactable" becomes
    // "a_non_interactable". The cast is needed because std::isalnum is undefined for negative char
    // values.
    for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
});

// A 400 x 400 panel at the centre with a 100 x 100 button pinned to its right edge (centre at
// x = 150); each case moves something and says where the button is now and where it was.
struct MoveCase {
    const char* name;
    std::function<void(GameObject* panel, Button* button)> act;
    Vec2 now, before;
};

class HitAfterAMove : public UiFixture, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(HitAfterAMove, TheNewPlaceTakesTheTapInTheSameFrame) {
    GameObject* canvas = UiBuilder::MakeCanvas("C");
    GameObject* panel = GameObject::CreateUI("panel", canvas);
    panel->GetRectTransform()->Place({0, 0}, {400, 400});
    int clicks = 0;
    Button* button = CountingButton(panel, "button", {-50, 0}, {100, 100}, &clicks);
    // Both anchors sit at the middle of the panel's right edge, x = 200, and the offset of -50
    // puts the button's centre at 150.
    button->GetGameObject().GetRectTransform()->SetAnchors({1, 0.5f}, {1, 0.5f});
    runner.Step();
    // Confirms the starting place; otherwise the null check at the old place could pass without
    // the button ever having been there.
    ASSERT_EQ(EventSystem::Get().HandlerAt({150, 0}), button);
    const MoveCase& c = GetParam();
    c.act(panel, button);
    // No step comes between the change and this lookup, so positions cached from the last frame
    // would give the wrong answer here.
    EXPECT_EQ(EventSystem::Get().HandlerAt(c.now), button);
    EXPECT_EQ(EventSystem::Get().HandlerAt(c.before), nullptr);
    Tap(c.before);
    Tap(c.now);
    // Only the tap at the new place may count; the one at the old place went first and must leave
    // the counter at zero.
    EXPECT_EQ(clicks, 1);
}

// The new places follow from the button staying 50 inside the right edge. Widening to 800 puts the
// edge at 400 and the button at 350; a 90 degree turn carries (150, 0) to (0, 150); doubling the
// scale gives 300.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitAfterAMove,
    ::testing::Values(
        MoveCase{"PanelMoved", [](GameObject* p, Button*) { p->GetRectTransform()->SetAnchoredPosition({0, 500}); },
                 {150, 500}, {150, 0}},
        MoveCase{"PanelWidened", [](GameObject* p, Button*) { p->GetRectTransform()->SetSizeDelta({800, 400}); },
                 {350, 0}, {150, 0}},
        MoveCase{"PanelTurned", [](GameObject* p, Button*) { p->GetTransform().SetLocalEulerAngles({0, 0, 90}); },
                 {0, 150}, {150, 0}},
        MoveCase{"PanelScaled", [](GameObject* p, Button*) { p->GetTransform().SetLocalScale({2, 2, 1}); },
                 {300, 0}, {150, 0}},
        MoveCase{"ButtonMovedToAnotherPanel",
                 [](GameObject*, Button* b) {
                     // The button's grandparent is the canvas, so the new panel becomes a sibling
                     // of the old one.
                     GameObject* other = GameObject::CreateUI("other", b->GetGameObject().Parent()->Parent());
                     other->GetRectTransform()->Place({-300, -600}, {200, 200});
                     // The button keeps its anchors and offset under the new parent: the right
                     // edge is at -300 + 100 = -200, less 50 gives -250.
                     b->GetGameObject().SetParent(other, false);
                 },
                 {-250, -600}, {150, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

class TapGesture : public UiFixture {};

TEST_F(TapGesture, ADragOrAReleaseElsewhereIsNoClick) {
    int a = 0, b = 0;
    GameObject* canvas = UiBuilder::MakeCanvas("C");
    CountingButton(canvas, "a", {-300, 0}, {200, 200}, &a);
    CountingButton(canvas, "b", {300, 0}, {200, 200}, &b);
    runner.Step();
    auto& in = Input::Get();
    // Down on a, up on b.
    in.InjectPointer(PointerPhase::Down, {-300, 0});
    // The step puts press and release in different frames, so the press has to be remembered
    // between them.
    runner.Step();
    in.InjectPointer(PointerPhase::Up, {300, 0});
    runner.Step();
    // Down on a, wander off and back: a drag, not a tap.
    in.InjectPointer(PointerPhase::Down, {-300, 0});
    // Button a reaches from -100 to 100 in y, so this point is still inside it. The distance
    // travelled makes this a drag, not leaving the button, and coming back to the start must not
    // undo that.
    in.InjectPointer(PointerPhase::Move, {-300, 90});
    in.InjectPointer(PointerPhase::Move, {-300, 0});
    in.InjectPointer(PointerPhase::Up, {-300, 0});
    runner.Step();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    // A small wobble stays a tap.
    in.InjectPointer(PointerPhase::Down, {-300, 0});
    // This is about 13 units from the press, against 90 for the drag above, so the limit between
    // tap and drag has to lie between the two.
    in.InjectPointer(PointerPhase::Move, {-290, 8});
    in.InjectPointer(PointerPhase::Up, {-290, 8});
    runner.Step();
    EXPECT_EQ(a, 1);
}

TEST_F(TapGesture, ButtonDestroyedByItsOwnClickIsSafe) {
    GameObject* canvas = UiBuilder::MakeCanvas("C");
    int clicks = 0;
    Button* b = CountingButton(canvas, "self", {0, 0}, {200, 200}, &clicks);
    // The listener destroys the button while its own onClick is still being raised, so the event
    // code must cope with its source going away during the call.
    b->onClick.AddListener([b] { GameObject::Destroy(&b->GetGameObject()); });
    runner.Step();
    Tap({0, 0});
    // The second tap lands where the button was and must find nothing, leaving the count at 1.
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::Get().HandlerAt({0, 0}), nullptr);
}

TEST_F(TapGesture, WorldSpritesAreHitThroughTheCamera) {
    // A world object 1 unit wide at x = 2 under a camera showing 10 units top to bottom.
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera2D>()->orthographicSize = 5;
    GameObject* piece = GameObject::Create("Piece");
    piece->GetTransform().SetPosition({2, 0, 0});
    auto* img = piece->AddComponent<Image>();
    // For this world object the size is in world units, not canvas units.
    img->size = {1, 1};
    int clicks = 0;
    piece->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    runner.Step();
    // orthographicSize is half the visible height, so 5 world units span 960 canvas units, or 192
    // each. The piece at x = 2 is therefore centred at 384 and reaches from 288 to 480.
    float zoom = 960.0f / 5;
    Tap({2 * zoom, 0});
    Tap({0, 0});  // the world origin: nothing there
    EXPECT_EQ(clicks, 1);
    // An overlay canvas covering the point takes the tap first.
    GameObject* canvas = UiBuilder::MakeCanvas("Overlay");
    // The cover spans 334 to 434 around the same point. It has no button, so it takes the tap
    // without a click and the counter stays at 1.
    UiBuilder::MakeImage(canvas, "Cover", nullptr, {2 * zoom, 0}, {100, 100});
    runner.Step();
    Tap({2 * zoom, 0});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Kestrune::Engine::Testing
