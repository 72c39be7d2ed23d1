// Renders the shipped designs offscreen, through the engine's UI and renderer, into PNGs for
// review: each board with each piece design in the yards, and both dice designs. Written to
// $KESTRUNE_SCREENSHOT_DIR, else <build>/screenshots/designs.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "DesignFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/render/VectorArt.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/inventory/BoardManager.h"
#include "game/inventory/DiceManager.h"
#include "game/inventory/PieceManager.h"
#include "game/widgets/DieView.h"

namespace Kestrune {
namespace {

namespace fs = std::filesystem;
using namespace Engine;
using UI::DieView;

// A variable that is set but empty counts as unset, so an empty KESTRUNE_SCREENSHOT_DIR falls
// through to the test binary directory, and with neither set the pictures go to the system's
// temporary directory.
fs::path ShotDir() {
    fs::path dir;
    if (const char* env = std::getenv("KESTRUNE_SCREENSHOT_DIR"); env && *env)
        dir = env;
    else if (const char* bin = std::getenv("KESTRUNE_TEST_BIN_DIR"); bin && *bin)
        dir = fs::path(bin) / "screenshots" / "designs";
    else
        dir = fs::temp_directory_path() / "kestrune-screenshots" / "designs";
    // Creates missing parents too and accepts a directory that already exists, so this can be
    // called once for each picture.
    fs::create_directories(dir);
    return dir;
}

// Channels from 0 to 255, held as signed ints so that differences between two colours can go below
// zero without wrapping.
struct Rgb {
    int r, g, b;
};

// Fixture that draws a scene into memory and reads it back. A test builds a tree under Canvas(),
// calls Render() once, and only then reads pixels with At() or Variety(). It must destroy the root
// before building the next one.
class DesignShowcaseTest : public Test::DesignTest {
protected:
    // Size of the frame in pixels. Scene positions are in canvas units instead, which is why At()
    // converts before it reads.
    static constexpr int PixelW = 720, PixelH = 1280;

    void SetUp() override {
        DesignTest::SetUp();
        Platform::AssetFolder::SetRoot(Kestrune::Test::ShippedAssets());
        EngineOptions options;
        // The seed is fixed so that it does not vary from one run to the next.
        options.seed = 7;
        options.seeded = true;
        m_Engine = std::make_unique<Engine::Runtime>(options);
        auto renderer = std::make_unique<OffscreenRenderer>(PixelW, PixelH);
        // The plain pointer has to be taken before the move below, which leaves the local
        // unique_ptr empty. From then on the render service holds the renderer and the fixture
        // only looks at it.
        m_Offscreen = renderer.get();
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so no
        // test draws with a renderer that failed to start.
        ASSERT_TRUE(m_Offscreen->Ok()) << m_Offscreen->Error();
        m_Engine->Service<RenderService>().SetRenderer(std::move(renderer));
    }
    void TearDown() override {
        // The runtime goes first, while whatever the base fixture set up still stands. m_Offscreen
        // must not be used after this.
        m_Engine.reset();
        DesignTest::TearDown();
    }

    GameObject* Node(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
        GameObject* g = GameObject::CreateUI(name, parent);
        g->GetRectTransform()->Place(pos, size);
        return g;
    }
    Image* Picture(GameObject* parent, const std::string& name, SpritePtr sprite, Vec2 pos, Vec2 size) {
        auto* img = Node(parent, name, pos, size)->AddComponent<Image>();
        img->sprite = std::move(sprite);
        return img;
    }
    // The text is centred in a box 1000 wide and 1.6 times the font size high, so a size of 40
    // gives a box 64 high.
    void Label(GameObject* parent, const std::string& text, Vec2 pos, float fontSize, Color color) {
        auto* t = Node(parent, "Label " + text, pos, {1000, fontSize * 1.6f})->AddComponent<Text>();
        t->text = text;
        t->fontSize = fontSize;
        t->fontStyle = FontStyle::Bold;
        t->alignment = TextAnchor::MiddleCenter;
        t->color = color;
        t->shadowOffset = {0, -3};
    }
    // Starts a new scene with a gradient backdrop the size of the canvas; the caller destroys the
    // returned root. Inside this class the bare name Canvas means this method, so the component
    // has to be written Engine::Canvas.
    GameObject* Canvas(Color top, Color bottom) {
        GameObject* root = GameObject::CreateUI("Showcase", nullptr);
        root->AddComponent<Engine::Canvas>();
        root->GetRectTransform()->Place({0, 0}, {Viewport::CanvasWidth, Viewport::CanvasHeight});
        // The colours are captured by value because the sprite may call the painter after this
        // method has returned.
        Picture(root, "Background", Sprite::Resizable([top, bottom](cairo_t* cr, double w, double h) {
                    cairo_rectangle(cr, 0, 0, w, h);
                    VectorArt::VerticalGradient(cr, 0, h, top, bottom);
                    cairo_fill(cr);
                    // A soft light behind the board.
                    cairo_pattern_t* g =
                        cairo_pattern_create_radial(w / 2, h * 0.47, 0, w / 2, h * 0.47, w * 0.75);
                    // White at 16 percent in the middle fades to nothing at three quarters of the
                    // width. A gradient keeps its last stop beyond its radius, so the paint over
                    // the whole area leaves the corners unchanged.
                    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.16);
                    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
                    cairo_set_source(cr, g);
                    cairo_paint(cr);
                    // The context holds its own reference to the pattern once it is the source, so
                    // this gives up only ours; without it each drawing would leak a pattern.
                    cairo_pattern_destroy(g);
                }),
                {0, 0}, {Viewport::CanvasWidth, Viewport::CanvasHeight});
        return root;
    }
    // A name-tag stand-in: a rounded plate at the board's tag position.
    void Tag(GameObject* parent, Vec3 at, const std::string& text, Color seat) {
        Picture(parent, "Tag " + text, Sprite::Resizable([seat](cairo_t* cr, double w, double h) {
                    VectorArt::Card(cr, w, h, h * 0.45, 6, Color::Lerp(seat, Color::White(), 0.2f),
                                    seat * Color(0.8f, 0.8f, 0.8f, 1), 4, 8);
                }),
                {at.x, at.y}, {300, 96});
        Label(parent, text, {at.x, at.y + 3}, 40, Color::White());
    }

    // One step of a sixtieth of a second draws the scene before the frame is saved. The assertion
    // leaves only this helper, not the test that called it.
    void Render(const fs::path& png) {
        m_Engine->Step(1.0f / 60);
        ASSERT_TRUE(m_Offscreen->SavePng(png)) << m_Offscreen->Error();
    }
    // Reads the last rendered frame at a canvas position. Red is in bits 16 to 23, green in 8 to
    // 15 and blue in 0 to 7, so 0xff8040 becomes 255, 128, 64.
    Rgb At(Vec2 canvas) const {
        const Vec2 p = m_Offscreen->GetViewport().CanvasToScreen(canvas);
        const uint32_t v = m_Offscreen->PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
        return {static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
                static_cast<int>(v & 0xff)};
    }
    // How many different colours a coarse grid over the frame finds: a blank or flat frame has few.
    size_t Variety() const {
        std::set<uint32_t> seen;
        // Every seventh pixel both ways gives 103 columns by 183 rows, 18849 samples. The mask
        // drops alpha and the low four bits of each channel, so 0x12 and 0x1f count as one shade
        // and slight noise does not raise the count.
        for (int y = 0; y < PixelH; y += 7)
            for (int x = 0; x < PixelW; x += 7) seen.insert(m_Offscreen->PixelAt(x, y) & 0xf0f0f0);
        return seen.size();
    }

    std::unique_ptr<Engine::Runtime> m_Engine;
    // Not owned; valid only while the renderer handed to the render service lives.
    OffscreenRenderer* m_Offscreen = nullptr;
};

// The colour in the middle of a sprite drawn at its own size.
Rgb Centre(Sprite& sprite) {
    const Vec2 size = sprite.Size();
    SDL_Surface* s = sprite.Pixels(static_cast<int>(size.x), static_cast<int>(size.y), 1).surface;
    // A sprite that yields no surface reads as black instead of crashing the test.
    if (!s) return {0, 0, 0};
    SDL_LockSurface(s);
    // Rows are stepped in bytes by the pitch, since a row may be padded beyond its pixels; only
    // then is the address read as 32-bit pixels. A 48 by 64 surface is read at row 32, column 24.
    const uint32_t v = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                         (s->h / 2) * s->pitch)[s->w / 2];
    SDL_UnlockSurface(s);
    return {static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
            static_cast<int>(v & 0xff)};
}

// True when the pixel reads as the colour: the seat colour's own channels lead.
bool LooksLike(Enums::PlayerColor color, Rgb p) {
    // Each case needs a lead over another channel, so white, black and grey fail them all. For
    // example 240, 200, 40 passes as yellow (240 > 110 and 200 > 90) but not as red, which would
    // need more than 260.
    switch (color) {
        case Enums::PlayerColor::Blue:
            return p.b > p.r + 50 && p.b > p.g;
        case Enums::PlayerColor::Red:
            return p.r > p.g + 60 && p.r > p.b + 40;
        case Enums::PlayerColor::Green:
            return p.g > p.r + 40 && p.g > p.b + 20;
        case Enums::PlayerColor::Yellow:
            return p.r > p.b + 70 && p.g > p.b + 50;
    }
    // Reached only by a value outside the four colours; it matches nothing.
    return false;
}

TEST_F(DesignShowcaseTest, EachBoardWithEachPieceDesignInTheYards) {
    const auto& boards = Managers::BoardManager::Get();
    const auto& pieces = Managers::PieceManager::Get();
    // Without these bounds an empty list would skip the loops below and the test would pass having
    // drawn nothing.
    ASSERT_GE(boards.size(), 4u);
    ASSERT_GE(pieces.size(), 4u);
    const char* colourNames[] = {"Blue", "Red", "Green", "Yellow"};
    for (const auto& board : boards)
        for (const auto& design : pieces) {
            SCOPED_TRACE(board->Id + " with " + design->Id);
            const bool neon = board->Id == "board_design_1";
            GameObject* root = neon ? Canvas(Color::Rgb(0x241a5c), Color::Rgb(0x070918))
                                    : Canvas(Color::Rgb(0x4fb3ff), Color::Rgb(0x1f4fc4));
            // The escaped bytes are the UTF-8 form of a middle dot.
            Label(root, board->Name + "  \xc2\xb7  " + design->Name, {0, 840}, 48, Color::White());
            const float side = board->ImageSprite->Size().x;
            // The board sits unscaled at the canvas origin, so a position on the board is also a
            // canvas position. The probes and the cell check below rely on that.
            GameObject* boardNode = Node(root, "Board", {0, 0}, {side, side});
            Picture(boardNode, "Frame", board->ImageSprite, {0, 0}, {side, side});
            // Blue, red, green, yellow: places, tags and colourNames are all indexed by the
            // numeric value of PlayerColor, so the three must keep the same order as the enum.
            const std::vector<Vec3>* places[] = {&board->BluePositions, &board->RedPositions,
                                                 &board->GreenPositions, &board->YellowPositions};
            const Vec3 tags[] = {board->BlueTagPosition, board->RedTagPosition, board->GreenTagPosition,
                                 board->YellowTagPosition};
            std::vector<std::pair<Enums::PlayerColor, Vec2>> probes;
            std::vector<Rgb> tints;
            for (const PieceSprite& ps : design->PieceSprites) {
                const int k = static_cast<int>(ps.Color);
                // The index is not checked, so each yard must list at least four positions.
                for (size_t i = 0; i < 4; ++i) {
                    // As the match lays a piece out: its rectangle on the holder, the picture at
                    // IconPosition inside it, at the picture's own size.
                    const Vec3 at = (*places[k])[i];
                    GameObject* piece = Node(boardNode, "Piece", {at.x, at.y}, design->IconSize);
                    const Vec2 size = ps.Sprite->Size();
                    Picture(piece, "Icon", ps.Sprite, {design->IconPosition.x, design->IconPosition.y}, size);
                    // The probe is the centre of the drawn picture, not of the piece's rectangle:
                    // a place at 100, -200 with an icon offset of 0, 12 is probed at 100, -188.
                    probes.push_back(
                        {ps.Color, {at.x + design->IconPosition.x, at.y + design->IconPosition.y}});
                }
                // Taken from the sprite itself rather than the frame, so the later comparison with
                // the cell uses the piece's own colour.
                tints.push_back(Centre(*ps.Sprite));
                Tag(root, tags[k], colourNames[k], Color::Rgb(0x2b3a67));
            }
            // The inventory pictures of this board and piece design.
            Picture(root, "Board thumbnail", board->ThumbnailSprite, {-260, -810}, {200, 200});
            Picture(root, "Piece thumbnail", design->ThumbnailSprite, {0, -810}, {200, 200});
            // The width is fixed and the height follows the picture's proportions: 512 by 256
            // would be shown as 300 by 150.
            Picture(root, "Piece picture", design->ImageSprite, {300, -810},
                    {300, 300 * design->ImageSprite->Size().y / design->ImageSprite->Size().x});

            const fs::path png = ShotDir() / (board->Id + "__" + design->Id + ".png");
            Render(png);
            // A nearly flat frame compresses to very little, so the file size is a first sign that
            // something was drawn; Variety() then checks the pixels themselves.
            EXPECT_GT(fs::file_size(png), 20000u);
            EXPECT_GT(Variety(), 150u) << "a flat or empty picture";
            for (const auto& [color, where] : probes) {
                const Rgb p = At(where);
                EXPECT_TRUE(LooksLike(color, p))
                    << colourNames[static_cast<int>(color)] << " piece at (" << where.x << ", " << where.y
                    << ") reads " << p.r << "," << p.g << "," << p.b;
            }
            // A plain track cell is far from every piece colour: the pieces would vanish on it.
            const Vec3 plain = board->CellPosition(94);
            const Rgb cell = At({plain.x, plain.y});
            // Sums the differences of the three channels. A cell of 250, 250, 250 against a tint
            // of 220, 40, 40 gives 30 + 210 + 210 = 450, well over the limit.
            for (const Rgb& tint : tints)
                EXPECT_GT(std::abs(cell.r - tint.r) + std::abs(cell.g - tint.g) + std::abs(cell.b - tint.b),
                          100)
                    << "cell 94 reads " << cell.r << "," << cell.g << "," << cell.b;
            // The old tree must be gone before the next pair is drawn, or its pictures would mix
            // with the new ones. The step gives the runtime a frame to finish the removal.
            GameObject::Destroy(root);
            m_Engine->Step(1.0f / 60);
        }
}

TEST_F(DesignShowcaseTest, EveryDiceDesignTwoToAPicture) {
    const auto& dices = Managers::DiceManager::Get();
    ASSERT_GE(dices.size(), 4u);
    // Two designs share a picture; with an odd number the last picture holds one, which the inner
    // loop's second condition allows for.
    for (size_t first = 0; first < dices.size(); first += 2) {
        GameObject* root = Canvas(Color::Rgb(0x2a3570), Color::Rgb(0x0e1330));
        Label(root, "Dice", {0, 860}, 64, Color::White());
        // Filled while the scene is built and checked after Render(). The design pointers refer to
        // objects the manager's list holds, so they outlast the inner loop.
        std::vector<std::tuple<DieView*, int, Vec2, const Scriptables::DiceSettingsScriptable*>> faces;
        std::vector<std::pair<Vec2, const Scriptables::DiceSettingsScriptable*>> blanks;
        for (size_t d = 0; d < 2 && first + d < dices.size(); ++d) {
            const auto& design = *dices[first + d];
            // The first design starts at 600 and the second at -200.
            const float top = 600 - static_cast<float>(d) * 800;
            Label(root, design.Name, {0, top + 90}, 48, Color::White());
            for (const DiceFaceRotationInfo& info : design.DiceFaceLocationInfos) {
                // Faces count from 1, so the six centres run from -450 to 450 in steps of 180,
                // leaving 40 between dice 140 wide.
                const Vec2 at{-450 + (info.FaceIndex - 1) * 180.0f, top - 60};
                auto* die = Node(root, "Face " + std::to_string(info.FaceIndex), at, {140, 140})
                                ->AddComponent<DieView>();
                // Makes the widget use the rotation set below instead of that of its node, which
                // is never turned here.
                die->useTransformRotation = false;
                die->rotation = Quat::Euler(info.Rotation);
                die->style = design.DiceMaterial;
                faces.emplace_back(die, info.FaceIndex, at, &design);
            }
            // Waiting for a tap: the blank body with the hand marker's colour beside it.
            const Vec2 blankAt{-380, top - 330};
            auto* blank = Node(root, "Blank", blankAt, {180, 180})->AddComponent<DieView>();
            blank->useTransformRotation = false;
            // The right-hand turn applies first: 25 degrees about y, then -20 about x, so the die
            // is seen at an angle and not flat on.
            blank->rotation = Quat::AxisAngle({1, 0, 0}, -20) * Quat::AxisAngle({0, 1, 0}, 25);
            blank->style = design.DiceBlankMaterial;
            blanks.emplace_back(blankAt, &design);
            const Color hand = design.ForegroundColor;
            Picture(root, "Hand colour",
                    Sprite::FromCairo(60, 60,
                                      [hand](cairo_t* cr, double w, double h) {
                                          // In a 60 by 60 sprite the radius is 26, and half of the
                                          // 4 wide outline brings it to 28, so the ring is not
                                          // clipped at the edge.
                                          cairo_arc(cr, w / 2, h / 2, w / 2 - 4, 0, 6.2832);
                                          VectorArt::SetColor(cr, hand);
                                          // Keeps the path, which the outline below still needs; a
                                          // plain fill would clear it.
                                          cairo_fill_preserve(cr);
                                          cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
                                          cairo_set_line_width(cr, 4);
                                          cairo_stroke(cr);
                                      }),
                    {-230, top - 330}, {60, 60});
            Picture(root, "Thumbnail", design.ThumbnailSprite, {-40, top - 330}, {220, 220});
            // Shown at a fixed ratio of 512 to 320, so 380 wide gives 237.5 high.
            Picture(root, "Picture", design.ImageSprite, {300, top - 330}, {380, 380 * 320.0f / 512});
        }
        const fs::path png = ShotDir() / ("dice_designs_" + std::to_string(first / 2) + ".png");
        Render(png);
        // The bar is lower than for the boards, which fill far more of the frame with detail.
        EXPECT_GT(Variety(), 60u);
        // How far a pixel is from a colour; glass lets the backdrop through, so there the pixel
        // must only be nearer the expected colour than the other one.
        auto distance = [](const Rgb& p, const Color& c) {
            // Colour channels run from 0 to 1 and are scaled to match the pixel, so 0.5 becomes
            // 127. The sum ranges from 0 to 765.
            return std::abs(p.r - static_cast<int>(c.r * 255)) + std::abs(p.g - static_cast<int>(c.g * 255)) +
                   std::abs(p.b - static_cast<int>(c.b * 255));
        };
        auto expectShows = [&](const Rgb& centre, const Color& expect, const Color& other,
                               const Scriptables::DiceSettingsScriptable& design, const std::string& what) {
            // The finish is read from the numbered die's material, also when the blank die is
            // being checked.
            if (design.DiceMaterial.finish == Kestrune::Inventory::DieStyle::Finish::Glass)
                EXPECT_LT(distance(centre, expect), distance(centre, other)) << design.Id << " " << what;
            else
                EXPECT_LT(distance(centre, expect), 150) << design.Id << " " << what;
        };
        for (const auto& [die, face, at, design] : faces) {
            // Checks the face worked out from the rotation; the pixel check that follows covers
            // what was actually painted there.
            EXPECT_EQ(die->FaceShowing(), face) << design->Id;
            // Face 1 has its pip in the middle, every other face shows body there... except 3 and 5.
            const Rgb centre = At(at);
            // Odd faces have a pip in the middle, so face 5 must read as the pip colour and face 4
            // as the body.
            const bool pip = face % 2 == 1;
            const Color expect = pip ? design->DiceMaterial.pips : design->DiceMaterial.body;
            const Color other = pip ? design->DiceMaterial.body : design->DiceMaterial.pips;
            expectShows(centre, expect, other, *design,
                        "face " + std::to_string(face) + " centre reads " + std::to_string(centre.r) + "," +
                            std::to_string(centre.g) + "," + std::to_string(centre.b));
        }
        for (const auto& [at, design] : blanks) {
            // No pip in the middle of a blank die.
            expectShows(At(at), design->DiceBlankMaterial.body, design->DiceBlankMaterial.pips, *design, "blank");
        }
        GameObject::Destroy(root);
        m_Engine->Step(1.0f / 60);
    }
}

}  // namespace
}  // namespace Kestrune
