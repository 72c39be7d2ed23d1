/*
 * Checks a row of three buttons in which one is active and a highlighter slides to it, with a
 * check mark that shrinks away and grows back around the move. Build() makes the tree and steps
 * one frame; the tests then tap by canvas position, let time run and compare the highlighter's
 * place with the buttons'. They also cover a group without a check mark and one that has been
 * disabled.
 */
#include "WidgetFixture.h"
#include "engine/ui/UiTheme.h"
#include "game/widgets/SelectableButtons.h"

namespace Kestrune::Testing {
namespace {

using Engine::Vec3;

// Three buttons in a row, a highlighter under the first, a check mark on the highlighter.
class SelectableButtonsTest : public WidgetFixture {
protected:
    void Build(bool withCheckMark, int activeIndex = 0) {
        {
            // The scope closes before the step below, so the first frame meets a group whose
            // buttons, highlighter and active index are already filled in.
            Building scope(E());
            BuildTree(withCheckMark, activeIndex);
        }
        runner.Step();
    }
    void BuildTree(bool withCheckMark, int activeIndex) {
        Engine::GameObject* canvas = Engine::UiBuilder::MakeCanvas("Canvas");
        Engine::GameObject* row = Engine::UiBuilder::MakeNode(canvas, "Row", {0, 0}, {900, 200});
        Engine::Image* h = Engine::UiBuilder::MakeImage(row, "Highlighter", Engine::UiTheme::Pill(), {0, 0}, {260, 160});
        // The highlighter shares its place with a button, so it takes no taps itself; the check
        // mark is set the same way.
        h->raycastTarget = false;
        highlighter = &h->GetGameObject();
        group = row->AddComponent<UI::SelectableButtons>();
        for (int i = 0; i < 3; ++i) {
            // The centres lie at x = -300, 0 and 300, which are the points the tests tap.
            auto* b = Engine::UiBuilder::MakeButton(row, "Option " + std::to_string(i), "", {-300.0f + 300 * i, 0},
                                                    {260, 160}, Engine::Color::White());
            group->Buttons.push_back(b);
        }
        if (withCheckMark) {
            // A child of the highlighter, so it travels with it and needs no move of its own.
            Engine::Image* c = Engine::UiBuilder::MakeImage(highlighter, "Check", Engine::UiTheme::Check(), {90, 50}, {60, 60});
            c->raycastTarget = false;
            check = &c->GetGameObject();
            group->CheckMark = check;
        }
        group->Highlighter = highlighter;
        group->ActiveIndex = activeIndex;
    }
    Vec3 ButtonAt(int i) { return group->Buttons[i]->GetTransform().Position(); }

    UI::SelectableButtons* group = nullptr;
    Engine::GameObject* highlighter = nullptr;
    Engine::GameObject* check = nullptr;
};

TEST_F(SelectableButtonsTest, EnablingPlacesTheHighlighterUnderTheActiveButton) {
    Build(true, 2);
    EXPECT_EQ(highlighter->GetTransform().Position(), ButtonAt(2));
}

TEST_F(SelectableButtonsTest, TapSlidesTheHighlighterAndBouncesTheCheckMark) {
    Build(true);
    Tap({0, 0});  // the middle button
    EXPECT_EQ(group->ActiveIndex, 1);
    // Stops 0.02 s before the shrinking ends: the check mark is nearly gone, but the highlighter
    // has not left the first button.
    RunFor(UI::SelectableButtons::ScaleDuration - 0.02);
    EXPECT_LT(check->GetTransform().LocalScale().x, 0.2f);
    EXPECT_EQ(highlighter->GetTransform().Position(), ButtonAt(0)) << "moves once the check is gone";
    // This ends 0.03 s after the two durations together, by when the highlighter has arrived and
    // the check mark is back at full size.
    RunFor(UI::SelectableButtons::MoveDuration + 0.05);
    EXPECT_NEAR(highlighter->GetTransform().Position().x, ButtonAt(1).x, 1e-3);
    EXPECT_NEAR(check->GetTransform().LocalScale().x, 1, 1e-4);

    // A quick second choice wins over the first.
    Tap({300, 0});
    RunFor(0.05);
    // This tap comes 0.05 s after the one on the last button. The highlighter must end at button
    // 0, with no late move to button 2 and no check mark left part-way.
    Tap({-300, 0});
    RunFor(0.6);
    EXPECT_EQ(group->ActiveIndex, 0);
    EXPECT_NEAR(highlighter->GetTransform().Position().x, ButtonAt(0).x, 1e-3);
    EXPECT_NEAR(check->GetTransform().LocalScale().x, 1, 1e-4);
}

TEST_F(SelectableButtonsTest, WithoutACheckMarkTheHighlighterStays) {
    Build(false);
    // Without a check mark the choice still changes to 2, but the highlighter is expected to keep
    // this position.
    Vec3 before = highlighter->GetTransform().Position();
    Tap({300, 0});
    RunFor(0.6);
    EXPECT_EQ(group->ActiveIndex, 2);
    EXPECT_EQ(highlighter->GetTransform().Position(), before);
}

TEST_F(SelectableButtonsTest, DisabledGroupNoLongerFollowsTaps) {
    Build(true);
    group->SetEnabled(false);
    Tap({300, 0});
    RunFor(0.6);
    EXPECT_EQ(group->ActiveIndex, 0);
    EXPECT_EQ(highlighter->GetTransform().Position(), ButtonAt(0));
}

}  // namespace
}  // namespace Kestrune::Testing
