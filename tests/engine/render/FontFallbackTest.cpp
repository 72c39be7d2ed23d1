// Characters the UI fonts lack (emoji, other scripts) are drawn with the fallback fonts of
// fallbacks.txt, on the UI font's line.
#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/FontRuns.h"
#include "engine/ui/UiBuilder.h"

namespace Kestrune::Engine::Testing {
namespace {

class FontFallback : public RenderFixture {
protected:
    void SetUp() override {
        if (std::string p = FontLibrary::Problem(); !p.empty()) GTEST_SKIP() << p;
        // The emoji font is installed by scripts/install-deps.sh (fonts-symbola).
        if (!FontLibrary::Fallback(U'🎲', 40)) GTEST_SKIP() << "no fallback font with emoji (fonts-symbola)";
        primary = FontLibrary::Get(FontStyle::Bold, 40);
        emoji = FontLibrary::Fallback(U'🎲', 40);
    }
    TTF_Font* primary = nullptr;
    TTF_Font* emoji = nullptr;
};

TEST_F(FontFallback, ALineIsCutIntoStretchesByTheFontThatHasThem) {
    struct Case {
        const char* name;
        std::string line;
        std::vector<std::pair<bool, std::string>> runs;  // (the UI font?, text)
    };
    const std::vector<Case> cases = {
        {"plain ASCII", "Kestrune 42", {{true, "Kestrune 42"}}},
        {"accents and Cyrillic the UI font has", "Zoë Ана", {{true, "Zoë Ана"}}},
        {"an emoji between words", "Zoë 🎲 wins", {{true, "Zoë "}, {false, "🎲"}, {true, " wins"}}},
        {"two emoji in a row stay one stretch", "🎲🎯", {{false, "🎲🎯"}}},
        {"a variation selector stays with its emoji", "🎲\xEF\xB8\x8F!", {{false, "🎲\xEF\xB8\x8F"}, {true, "!"}}},
        {"a character no font has stays with the UI font", "a\xF4\x8F\xBF\xBD" "b", {{true, "a\xF4\x8F\xBF\xBD" "b"}}},
        {"a broken byte does not stop the line", "a\xFF" "b", {{true, "a\xFF" "b"}}},
    };
    for (const Case& c : cases) {
        std::vector<FontRun> runs = FontRuns::Split(primary, 40, 0, c.line);
        std::vector<std::pair<bool, std::string>> got;
        for (const FontRun& r : runs) got.emplace_back(r.font == primary, r.text);
        EXPECT_EQ(got, c.runs) << c.name;
    }
}

TEST_F(FontFallback, AnEmojiIsMeasuredAndDrawnWithItsFont) {
    // Measured with the emoji font's own advance, not the missing-glyph box's.
    int emojiWidth = 0, h = 0;
    TTF_SizeUTF8(emoji, "🎲", &emojiWidth, &h);
    const float plain = FontLibrary::LineWidth(FontStyle::Bold, 40, "ab");
    EXPECT_NEAR(FontLibrary::LineWidth(FontStyle::Bold, 40, "a🎲b"), plain + emojiWidth, 1.0f);

    // Drawn beside a character no font has: the emoji is not the missing-glyph box.
    GameObject* canvas = UiBuilder::MakeCanvas("C");
    UiBuilder::MakeImage(canvas, "Back", nullptr, {0, 0}, {1080, 1920}, Color::White());
    const std::pair<const char*, float> labels[] = {{"🎲", -270}, {"\xF4\x8F\xBF\xBD", 270}};
    for (const auto& [text, x] : labels)
        UiBuilder::MakeLabel(canvas, text, text, 200, {x, 0}, {500, 300}, Color::Black())->wrap = false;
    runner.Step();
    int differing = 0;
    for (float x = -200; x <= 200; x += 5)
        for (float y = -120; y <= 120; y += 5)
            differing += (AtCanvas({x - 270, y}).r < 128) != (AtCanvas({x + 270, y}).r < 128);
    EXPECT_GT(differing, 100);
}

}  // namespace
}  // namespace Kestrune::Engine::Testing
