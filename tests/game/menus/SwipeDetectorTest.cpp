/*
 * Puts a swipe detector through a press, two moves and a release for each listed drag, and reads
 * its flags after every frame. The cases fix the threshold between 125 and 126 pixels, the choice
 * of the longer axis, and the same outcome for mouse and finger. One pointer event goes in per
 * frame, because the flags are meant to last a single frame.
 */
#include <string>

#include "WidgetFixture.h"
#include "game/widgets/SwipeDetector.h"

namespace Kestrune::Testing {
namespace {

using Engine::PointerPhase;
using Engine::Vec2;

enum class Seen { None, Left, Right, Up, Down };

struct SwipeCase {
    const char* name;
    int pointerId;  // 0 the mouse, 1 a finger
    Vec2 drag;      // canvas units; the headless viewport maps one unit to one pixel (y flips)
    Seen expected;
};

// Folds the four flags into one value; the first one set in this order is reported.
Seen SeenBy(const UI::SwipeDetector& s) {
    if (s.SwipeLeft()) return Seen::Left;
    if (s.SwipeRight()) return Seen::Right;
    if (s.SwipeUp()) return Seen::Up;
    if (s.SwipeDown()) return Seen::Down;
    return Seen::None;
}

class SwipeDetectorTest : public WidgetFixture, public ::testing::WithParamInterface<SwipeCase> {
protected:
    UI::SwipeDetector* Make() {
        // The scope closes only after the return value is made, so the detector is already on its
        // canvas when construction ends and Awake may run.
        Building scope(E());
        auto* holder = Engine::UiBuilder::MakeCanvas("Canvas");
        return holder->AddComponent<UI::SwipeDetector>();
    }
};

TEST_P(SwipeDetectorTest, OneDragGivesAtMostOneSwipeForOneFrame) {
    const SwipeCase& c = GetParam();
    UI::SwipeDetector* swipe = Make();
    runner.Step();
    auto& input = Engine::Input::Get();
    const Vec2 start{-100, 50};

    input.InjectPointer(PointerPhase::Down, start, c.pointerId);
    runner.Step();
    EXPECT_TRUE(swipe->Tap()) << c.name;
    EXPECT_EQ(SeenBy(*swipe), Seen::None) << c.name;

    input.InjectPointer(PointerPhase::Move, start + c.drag, c.pointerId);
    runner.Step();
    EXPECT_FALSE(swipe->Tap()) << c.name << ": the tap flag lasts one frame";
    EXPECT_EQ(SeenBy(*swipe), c.expected) << c.name;

    // Still held and moved on: the drag already gave its swipe (or none), the flags are clear.
    input.InjectPointer(PointerPhase::Move, start + c.drag * 2, c.pointerId);
    runner.Step();
    // Drags that gave no swipe are left out, because this move doubles them: 125 pixels become
    // 250, which is past the threshold.
    if (c.expected != Seen::None) {
        EXPECT_EQ(SeenBy(*swipe), Seen::None) << c.name << ": a second swipe from one drag";
    }

    input.InjectPointer(PointerPhase::Up, start + c.drag * 2, c.pointerId);
    runner.Step();
    EXPECT_EQ(SeenBy(*swipe), Seen::None) << c.name;
    EXPECT_EQ(swipe->SwipeDelta(), Vec2{}) << c.name;
}

// In the diagonal case 150 across beats 149 along, so one pixel decides for Left.
INSTANTIATE_TEST_SUITE_P(
    Drags, SwipeDetectorTest,
    ::testing::Values(SwipeCase{"mouse 125 px left is no swipe", 0, {-125, 0}, Seen::None},
                      SwipeCase{"mouse 126 px left", 0, {-126, 0}, Seen::Left},
                      SwipeCase{"mouse right", 0, {300, 40}, Seen::Right},
                      SwipeCase{"mouse up the screen", 0, {20, 200}, Seen::Up},
                      SwipeCase{"mouse down the screen", 0, {-20, -200}, Seen::Down},
                      SwipeCase{"finger 126 px left", 1, {-126, 0}, Seen::Left},
                      SwipeCase{"finger 125 px up is no swipe", 1, {0, 125}, Seen::None},
                      SwipeCase{"finger down the screen", 1, {10, -300}, Seen::Down},
                      SwipeCase{"diagonal, more across than along", 1, {-150, 149}, Seen::Left}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "mouse right" becomes
        // "mouse_right". The names must stay distinct after this change.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
}  // namespace Kestrune::Testing
