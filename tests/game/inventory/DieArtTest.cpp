// The one painter of dice and the die widget: the face a rotation shows, and the pips drawn.
#include <gtest/gtest.h>

#include "../../engine/render/RenderFixture.h"
#include "engine/ui/UiBuilder.h"
#include "game/inventory/art/DieArt.h"
#include "game/widgets/DieView.h"

namespace Kestrune::Engine::Testing {
namespace {

using Inventory::DieArt;
using UI::DieView;

class DieRender : public RenderFixture {};

TEST(DieFaces, TheFaceShownFollowsTheRotation) {
    for (int f = 1; f <= 6; ++f) {
        Quat q = DieArt::RotationShowing(f);
        EXPECT_EQ(DieArt::FaceShowing(q), f);
        // Tilted up to 40 degrees it still shows that face; a quarter turn about x shows another.
        EXPECT_EQ(DieArt::FaceShowing(Quat::AxisAngle({1, 1, 0}, 40) * q), f);
        EXPECT_NE(DieArt::FaceShowing(Quat::AxisAngle({1, 0, 0}, 90) * q), f);
        // Opposite faces add up to seven.
        EXPECT_EQ(DieArt::FaceShowing(Quat::AxisAngle({0, 1, 0}, 180) * q), 7 - f);
    }
}

TEST_F(DieRender, EachDieFaceShowsItsNumberOfPips) {
    GameObject* canvas = UiBuilder::MakeCanvas("C");
    GameObject* die = UiBuilder::MakeNode(canvas, "Die", {0, 0}, {600, 600});
    auto* view = die->AddComponent<DieView>();
    view->style.body = Color::White();
    view->style.pips = Color::Rgb(0x000000);
    renderer->clearColor = Color::Rgb(0x808080);
    auto countPips = [&] {
        // Count dark blobs along a coarse scan: pixels much darker than the grey background.
        int dark = 0;
        for (int y = 330; y < 630; y += 2)
            for (int x = 120; x < 420; x += 2) dark += At(x, y).r < 60;
        return dark;
    };
    int previous = 0;
    for (int f = 1; f <= 6; ++f) {
        die->GetTransform().SetLocalRotation(DieArt::RotationShowing(f));
        runner.Step();
        int dark = countPips();
        EXPECT_GT(dark, previous) << "face " << f;
        previous = dark;
    }
    view->style.showPips = false;
    runner.Step();
    EXPECT_EQ(countPips(), 0);
}

}  // namespace
}  // namespace Kestrune::Engine::Testing
