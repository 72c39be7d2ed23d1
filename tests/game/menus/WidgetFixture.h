#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioService.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiBuilder.h"
#include "game/widgets/BackgroundColorSwitcher.h"
#include "game/widgets/ChristmasItem.h"
#include "game/services/Utils.h"
#include "game/session/Session.h"

namespace Kestrune::Testing {

// A headless engine with the real input and event system: taps go in through Input as the
// window's do. Process-wide widget state is put back after each test.
class WidgetFixture : public ::testing::Test {
protected:
    Engine::Runtime& E() { return runner.GetEngine(); }
    void Tap(Engine::Vec2 p) {
        Engine::Input::Get().InjectTap(p);
        runner.Step();
    }
    void Frames(int n) { runner.StepFrames(n); }
    // Whole frames covering `seconds`.
    void RunFor(double seconds) { runner.RunFor(seconds); }
    double Now() { return E().GetTime().time; }

    // Builds like a scene builder: Awake and OnEnable wait until the tree is wired.
    struct Building {
        explicit Building(Engine::Runtime& e) : engine(e) { engine.BeginConstruction(); }
        ~Building() { engine.EndConstruction(); }
        Engine::Runtime& engine;
    };

    Session session;  // outlives the engine; a test's settings go with it
    Engine::HeadlessRunner runner{7};
};

}  // namespace Kestrune::Testing
