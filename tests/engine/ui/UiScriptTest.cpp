// Scripts that drive the UI: what they accept, what they refuse, and that their taps reach
// buttons by name through the hit test.
#include <gtest/gtest.h>

#include <stdexcept>

#include "UiFixture.h"
#include "engine/ui/UiScript.h"

namespace Kestrune::Engine::Testing {
namespace {

using Kind = UiScript::Step::Kind;

// The script lists quit first but at the latest time, so the order of the result shows the
// sorting.
TEST(UiScriptParse, StepsOfEveryKindInTimeOrder) {
    const auto steps = UiScript::Parse(
        "# a comment\n"
        "\n"
        "at 2 quit\n"
        "at 0.5 tap Play vs bots\r\n"
        "at 1 tap -120 300.5\n"
        "at 1.5 shot out/menu one.png\n");
    // Six lines give four steps, as the comment and the blank line make none.
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].kind, Kind::TapName);
    // The spaces belong to the name, and the carriage return of the \r\n ending does not.
    EXPECT_EQ(steps[0].text, "Play vs bots");
    // Two numbers after tap make a point, while other text is taken as a name.
    EXPECT_EQ(steps[1].kind, Kind::TapPoint);
    EXPECT_FLOAT_EQ(steps[1].point.x, -120);
    EXPECT_FLOAT_EQ(steps[1].point.y, 300.5f);
    EXPECT_EQ(steps[2].kind, Kind::Shot);
    EXPECT_EQ(steps[2].text, "out/menu one.png");
    EXPECT_EQ(steps[3].kind, Kind::Quit);
    // The line number is the one in the source, counted from 1 with comment and blank lines
    // included, and it survives the sorting.
    EXPECT_EQ(steps[3].line, 3);
}

TEST(UiScriptParse, BadLinesAreRefusedNamingTheLine) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {{"tap Play", "line 1: a step starts with"},
                 {"at soon tap Play", "line 1: a step starts with"},
                 {"at -1 tap Play", "line 1: a step starts with"},
                 {"at 1 tap", "tap wants"},
                 {"at 1 shot", "shot wants"},
                 {"at 1 quit now", "quit takes nothing"},
                 {"# fine\nat 1 jump", "line 2: the step is tap, shot or quit"}};
    for (const auto& c : cases) {
        try {
            UiScript::Parse(c.text);
            // Reached when Parse did not throw. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::invalid_argument& e) {
            // Looks for a part of the message, so the wording around it is free to change.
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.text << ": " << e.what();
        }
    }
}

// Gives the tests that need a running engine a suite name of their own. The parsing tests do
// without one.
class UiScriptPlay : public UiFixture {};

// A tap by name goes where the button is now; a name that nothing tappable has is reported,
// and so is a covered button.
TEST_F(UiScriptPlay, TapsByNameReachTheButtonOrAreReported) {
    auto* canvas = GameObject::CreateUI("Canvas", nullptr);
    canvas->AddComponent<::Kestrune::Engine::Canvas>();
    int clicks = 0, hidden = 0;
    CountingButton(canvas, "Play", {100, -200}, {300, 120}, &clicks);
    CountingButton(canvas, "Under", {0, 400}, {200, 100}, &hidden);
    // Has the same centre as Under and twice its size, so a tap aimed at the button lands on the
    // image.
    UiBuilder::MakeImage(canvas, "Cover", nullptr, {0, 400}, {400, 200}, Color::Black());
    runner.Step();
    // Two steps share the time 0.1 and run in the order of their lines, which fixes the order of
    // the errors checked below. A failed tap does not stop the script, so quit is still reached.
    auto& script = UiScript::Play(UiScript::Parse("at 0 tap Canvas/Play\nat 0.1 tap Missing\nat 0.1 tap Under\nat 0.2 quit"));
    // Runs well past the last step at 0.2 s.
    runner.RunFor(0.5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(hidden, 0);
    EXPECT_TRUE(script.QuitRequested());
    ASSERT_EQ(script.Errors().size(), 2u);
    EXPECT_NE(script.Errors()[0].find("line 2: nothing named \"Missing\""), std::string::npos) << script.Errors()[0];
    EXPECT_NE(script.Errors()[1].find("\"Under\""), std::string::npos) << script.Errors()[1];
}

}  // namespace
}  // namespace Kestrune::Engine::Testing
