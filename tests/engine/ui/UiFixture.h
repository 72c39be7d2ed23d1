#pragma once
#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiBuilder.h"

namespace Kestrune::Engine::Testing {

// A headless engine with the real input and event system; taps go in through Input like the
// window's events do.
class UiFixture : public ::testing::Test {
protected:
    Runtime& E() { return runner.GetEngine(); }
    void Tap(Vec2 p) {
        Input::Get().InjectTap(p);
        runner.Step();
    }
    // A button with a counter of its clicks.
    Button* CountingButton(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, int* clicks) {
        Button* b = UiBuilder::MakeButton(parent, name, "", pos, size, Color::White());
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    HeadlessRunner runner{1};
};

}  // namespace Kestrune::Engine::Testing
