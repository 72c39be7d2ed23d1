/*
 * Draws small scenes without a window and checks the pixels that come out. The tests build
 * objects, step the engine and read colours back at canvas points or window pixels, where canvas
 * points have their origin in the middle and y upwards. Two further tests need no engine: one
 * checks the arithmetic that fits the canvas into a window, the other how sprite files load and
 * are cached.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <fstream>
#include <map>

#include "RenderFixture.h"
#include "engine/render/Camera2D.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "engine/ui/WidgetGallery.h"

namespace Kestrune::Engine::Testing {
namespace {

class OffscreenRender : public RenderFixture {};

TEST_F(OffscreenRender, GalleryPictureIsWrittenAndIsNotBlank) {
    WidgetGallery::Register(E());
    E().LoadScene(WidgetGallery::SceneName);
    runner.RunFor(1.0);
    auto path = ScreenshotDir() / "gallery-toolkit.png";  // the game adds a tab bar to "gallery"
    ASSERT_TRUE(renderer->SavePng(path)) << renderer->Error();

    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 540);
    EXPECT_EQ(s->h, 960);
    // Statistics of a real screen: many colours, strong contrast, no colour covering most of it.
    std::map<uint32_t, int> buckets;
    double sum = 0, sumSq = 0;
    int n = 0, white = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Rgb c = ToRgb(reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(s->pixels) + y * s->pitch)[x]);
            // Four bits are kept of each channel, so near shades share a bucket: (47, 158, 68)
            // becomes 2, 9, 4 and so key 0x294.
            ++buckets[uint32_t(c.r >> 4) << 8 | uint32_t(c.g >> 4) << 4 | uint32_t(c.b >> 4)];
            // The weights are those of Rec. 709 luma and add up to 1, so l stays within 0 to 255.
            double l = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
            sum += l;
            sumSq += l * l;
            ++n;
            white += c.r > 235 && c.g > 235 && c.b > 235;
        }
    SDL_FreeSurface(s);
    int largest = 0;
    for (auto& [k, count] : buckets) largest = std::max(largest, count);
    // The variance is the mean of the squares less the square of the mean, so one pass over the
    // pixels is enough.
    double mean = sum / n, stddev = std::sqrt(sumSq / n - mean * mean);
    EXPECT_GT(buckets.size(), 300u);
    EXPECT_GT(stddev, 40.0);
    // At 540 by 960, n is 518400: no bucket may reach 172800 pixels, and more than 51840 must be
    // nearly white.
    EXPECT_LT(largest, n / 3);
    EXPECT_GT(white, n / 10);  // the cards
    // The PLAY button (left of the first card's row) is green.
    Rgb play = AtCanvas({-420, 420});
    // The margins compare channels with each other, so the exact shade of green may change without
    // breaking the test.
    EXPECT_GT(play.g, play.r + 60);
    EXPECT_GT(play.g, play.b + 30);
}

TEST_F(OffscreenRender, CanvasGroupAlphaBlendsAndAZeroAlphaHides) {
    GameObject* canvas = UiBuilder::MakeCanvas("C");
    UiBuilder::MakeImage(canvas, "Opaque", nullptr, {-300, 0}, {200, 200}, Color(1, 0, 0, 1));
    Image* half = UiBuilder::MakeImage(canvas, "Half", nullptr, {0, 0}, {200, 200}, Color(1, 0, 0, 1));
    half->GetGameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* outer = UiBuilder::MakeNode(canvas, "Outer", {300, 0}, {200, 200});
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // The position is relative to Outer, so this image is centred on canvas point (300, 0), where
    // it is sampled below.
    Image* quarter = UiBuilder::MakeImage(outer, "Quarter", nullptr, {0, 0}, {200, 200}, Color(1, 0, 0, 1));
    quarter->GetGameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    renderer->clearColor = Color::Black();
    runner.Step();
    // Red over black leaves 255 times the alpha: 255 * 0.5 = 127.5 for one group and 255 * 0.5 *
    // 0.5 = 63.75 for two. The tolerance covers rounding in the blend.
    EXPECT_NEAR(AtCanvas({-300, 0}).r, 255, 1);
    EXPECT_NEAR(AtCanvas({0, 0}).r, 128, 3);
    EXPECT_NEAR(AtCanvas({300, 0}).r, 64, 3);  // groups multiply down the tree
    // The inner group keeps its 0.5, so the zero of the outer one alone has to hide the image.
    outer->GetComponent<CanvasGroup>()->alpha = 0;
    runner.Step();
    EXPECT_EQ(AtCanvas({300, 0}).r, 0);
}

TEST_F(OffscreenRender, RadialFillShowsTheSweptPartOnly) {
    GameObject* canvas = UiBuilder::MakeCanvas("C");
    Image* ring = UiBuilder::MakeImage(canvas, "Timer", UiTheme::Circle(), {0, 0}, {600, 600}, Color(0, 1, 0, 1));
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    ring->fillOrigin = 2;  // from the top
    ring->fillClockwise = true;
    renderer->clearColor = Color::Black();
    // The sweep runs clockwise from the top, and the sample points lie at 45, 135, 225 and 315
    // degrees, about 170 units from the centre of a circle of radius 300. A fill of 0.75 ends at
    // 270 degrees and leaves out the top left; 0.24 ends at 86.4, past the first point and short
    // of the second.
    const struct {
        float fill;
        bool topRight, bottomRight, bottomLeft, topLeft;
    } cases[] = {{1, true, true, true, true},
                 {0.75f, true, true, true, false},
                 {0.5f, true, true, false, false},
                 {0.24f, true, false, false, false},
                 {0, false, false, false, false}};
    for (const auto& c : cases) {
        ring->fillAmount = c.fill;
        runner.Step();
        EXPECT_EQ(AtCanvas({120, 120}).g > 128, c.topRight) << "fill " << c.fill;
        EXPECT_EQ(AtCanvas({120, -120}).g > 128, c.bottomRight) << "fill " << c.fill;
        EXPECT_EQ(AtCanvas({-120, -120}).g > 128, c.bottomLeft) << "fill " << c.fill;
        EXPECT_EQ(AtCanvas({-120, 120}).g > 128, c.topLeft) << "fill " << c.fill;
    }
}

// The window is wider than the canvas's shape, which leaves bars at the left and right.
class LetterboxRender : public RenderFixture {
protected:
    LetterboxRender() : RenderFixture(800, 960) {}
};

TEST_F(LetterboxRender, WorldSpritesGoThroughTheCameraInsideTheLetterbox) {
    // Background and bars differ in channel, blue 0x40 against red 0x40, so reading one channel
    // tells which of them a pixel shows.
    renderer->clearColor = Color::Rgb(0x000040);
    renderer->letterboxColor = Color::Rgb(0x400000);
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera2D>()->orthographicSize = 5;
    // Moving the camera off the origin makes the test fail if its position is not subtracted from
    // the sprite's.
    cam->GetTransform().SetPosition({1, 0, 0});
    GameObject* piece = GameObject::Create("Piece");
    piece->GetTransform().SetPosition({3, 2, 0});
    auto* sr = piece->AddComponent<SpriteRenderer>();
    sr->size = {1, 1};
    sr->color = Color(0, 1, 0, 1);
    // An overlay canvas draws over the world; a camera canvas draws under it.
    GameObject* under = UiBuilder::MakeCanvas("Under");
    under->GetComponent<Canvas>()->renderMode = CanvasRenderMode::ScreenSpaceCamera;
    // Half the view height is 5 world units or 960 canvas units, so one world unit is 192. The
    // floor is centred under the sprite and reaches from x 184 to 584, the sprite from 288 to 480;
    // the sample at 534 therefore meets the floor alone.
    UiBuilder::MakeImage(under, "Floor", nullptr, {2 * 192.0f, 2 * 192.0f}, {400, 400}, Color(1, 1, 1, 1));
    runner.Step();
    // 800 px wide window, canvas 540 px wide: 130 px bars each side.
    EXPECT_EQ(At(10, 480).r, 0x40);
    EXPECT_EQ(At(790, 480).r, 0x40);
    EXPECT_EQ(At(400, 900).b, 0x40);
    // World (3, 2) is 2 units right of the camera and 2 up: canvas (384, 384).
    Rgb p = AtCanvas({384, 384});
    EXPECT_EQ(p.g, 255);
    EXPECT_EQ(p.r, 0);
    // The floor shows around the sprite, under it.
    EXPECT_EQ(AtCanvas({384 + 150, 384}).r, 255);
    GameObject* over = UiBuilder::MakeCanvas("Over");
    UiBuilder::MakeImage(over, "Cover", nullptr, {384, 384}, {100, 100}, Color(0, 0, 1, 1));
    runner.Step();
    // The sprite is pure green with no blue, so full blue here can come only from the cover drawn
    // over it.
    EXPECT_EQ(AtCanvas({384, 384}).b, 255);
}

TEST(Viewport, MapsTheCanvasIntoAnyWindow) {
    // The scale is the smaller of w / 1080 and h / 1920, and the offset is half of what is left
    // over. For 800 by 960 that is 0.5 and (800 - 540) / 2 = 130; for 540 by 1200 it is 0.5 and
    // (1200 - 960) / 2 = 120.
    const struct {
        int w, h;
        float scale;
        Vec2 offset;
    } cases[] = {{540, 960, 0.5f, {0, 0}}, {1080, 1920, 1, {0, 0}}, {800, 960, 0.5f, {130, 0}}, {540, 1200, 0.5f, {0, 120}}};
    for (const auto& c : cases) {
        Viewport v{c.w, c.h};
        EXPECT_FLOAT_EQ(v.Scale(), c.scale);
        EXPECT_FLOAT_EQ(v.Offset().x, c.offset.x);
        EXPECT_FLOAT_EQ(v.Offset().y, c.offset.y);
        // The canvas's top left corner has to land exactly on the offset, which also checks that y
        // is flipped.
        Vec2 topLeft = v.CanvasToScreen({-540, 960});
        EXPECT_FLOAT_EQ(topLeft.x, c.offset.x);
        EXPECT_FLOAT_EQ(topLeft.y, c.offset.y);
        Vec2 back = v.ScreenToCanvas(v.CanvasToScreen({123, -456}));
        EXPECT_NEAR(back.x, 123, 1e-3);
        EXPECT_NEAR(back.y, -456, 1e-3);
    }
}

TEST(SpriteFiles, ACorruptOrMissingPictureIsAClearErrorAndCachesNothing) {
    auto dir = std::filesystem::temp_directory_path() / "kestrune-sprite-test";
    std::filesystem::create_directories(dir);
    auto bad = dir / "broken.png";
    // The bytes begin with the real PNG signature, so the file looks like a PNG and fails on what
    // follows.
    std::ofstream(bad, std::ios::binary) << "\x89PNG\r\n\x1a\nthis is not really a png";
    for (const auto& path : {bad, dir / "missing.png"}) {
        std::string error;
        EXPECT_EQ(Sprite::FromFile(path, &error), nullptr);
        EXPECT_NE(error.find(path.filename().string()), std::string::npos) << error;
        EXPECT_EQ(SpriteCache::Load("test/" + path.filename().string(), path), nullptr);
        // A failed load must leave no entry behind under its key.
        EXPECT_EQ(SpriteCache::Get("test/" + path.filename().string()), nullptr);
    }
    // A good file loads with its pixel size as its design size.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 12, 7, 32, SDL_PIXELFORMAT_ARGB8888);
    auto good = dir / "good.png";
    ASSERT_EQ(IMG_SavePNG(s, good.string().c_str()), 0);
    SDL_FreeSurface(s);
    SpritePtr sp = SpriteCache::Load("test/good", good);
    ASSERT_NE(sp, nullptr);
    // Unequal sides would show up a swapped width and height.
    EXPECT_EQ(sp->Size(), Vec2(12, 7));
    // Comparing pointers shows that Get hands back the cached sprite and not a second one.
    EXPECT_EQ(SpriteCache::Get("test/good"), sp);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Kestrune::Engine::Testing
