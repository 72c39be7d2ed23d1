// The ad network's advertisements drawn by the real renderer, over the widget gallery standing
// in for a game screen. The pictures go to $KESTRUNE_SCREENSHOT_DIR, else out/screenshots.
#include <gtest/gtest.h>

#include "engine/render/FontLibrary.h"
#include "engine/render/RenderFixture.h"
#include "engine/ui/WidgetGallery.h"
#include "platform/AdNetwork.h"

namespace Kestrune::Platform {
namespace {

using Engine::Testing::Rgb;

class AdNetworkRenderTest : public Engine::Testing::RenderFixture {
protected:
    void SetUp() override {
        if (std::string p = Engine::FontLibrary::Problem(); !p.empty()) GTEST_SKIP() << p;
        Engine::WidgetGallery::Register(E());
        runner.LoadScene(Engine::WidgetGallery::SceneName);
        AdNetwork::Init("render-test", {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner});
        ASSERT_TRUE(runner.RunUntil([] { return AdNetwork::IsInitialized(); }, 2));
    }
    void TearDown() override { AdNetwork::Reset(); }

    void Save(const char* name) {
        const auto dir = ScreenshotDir();
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(renderer->SavePng(dir / name)) << renderer->Error();
        std::printf("wrote %s\n", (dir / name).string().c_str());
    }
    static bool Near(Rgb a, Rgb b, int tolerance = 24) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }
};

TEST_F(AdNetworkRenderTest, RewardedVideoCoversTheScreenAndSaysItIsAnAdvertisement) {
    const Rgb gameBelow = AtCanvas({-200, 385});  // a card of the gallery, where the ad will be
    AdNetwork::ShowRewardedVideo();
    runner.RunFor(1.6);  // the countdown shows 4 s left
    ASSERT_TRUE(AdNetwork::IsRewardedVideoShowing());
    Save("ad_rewarded_video.png");

    const Rgb badge = AtCanvas({-503, 870});  // the yellow "AD" tag, left of its letters
    EXPECT_GT(badge.r, 200);
    EXPECT_GT(badge.g, 150);
    EXPECT_LT(badge.b, 110);
    // Backdrop: nearly black, whatever the game drew there.
    for (Engine::Vec2 p : {Engine::Vec2{-520, 700}, Engine::Vec2{520, -650}, Engine::Vec2{0, -935}}) {
        const Rgb c = AtCanvas(p);
        EXPECT_LT(c.r + c.g + c.b, 3 * 40) << p.x << "," << p.y;
    }
    EXPECT_FALSE(Near(AtCanvas({-200, 385}), gameBelow, 4));
    // The progress bar has filled about a third, in yellow from the left.
    const Rgb filled = AtCanvas({-400, -800}), empty = AtCanvas({300, -800});
    EXPECT_GT(filled.r, 200);
    EXPECT_LT(filled.b, 120);
    EXPECT_FALSE(Near(filled, empty));
}

TEST_F(AdNetworkRenderTest, BannerIsAStripAtTheBottom) {
    const Rgb aboveBefore = AtCanvas({-530, -780});
    AdNetwork::LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
    ASSERT_TRUE(runner.RunUntil([] { return AdNetwork::BannerObject() != nullptr; }, 2));
    runner.Step();
    Save("ad_banner.png");

    const Rgb paper{0xf6, 0xf7, 0xfb};
    for (float x : {-530.0f, -300.0f, 300.0f, 530.0f}) EXPECT_TRUE(Near(AtCanvas({x, -952}), paper)) << x;
    // The game above the strip is untouched.
    EXPECT_TRUE(Near(AtCanvas({-530, -780}), aboveBefore, 2));
    const Rgb badge = AtCanvas({-505, -885});
    EXPECT_GT(badge.r, 200);
    EXPECT_LT(badge.b, 110);
}

}  // namespace
}  // namespace Kestrune::Platform
