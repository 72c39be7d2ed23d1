// A label's text in its box, measured with the real UI fonts: it keeps its size while it fits,
// shrinks down to its floor, and only then is cut with "…", keeping a trailing " (You)" whole.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFit.h"
#include "engine/ui/UiBuilder.h"

namespace Kestrune::Engine {
namespace {

// The measuring function handed to the fitting code and used again by the checks, so both work
// with the same bold widths.
float Width(float size, std::string_view line) { return FontLibrary::LineWidth(FontStyle::Bold, size, line); }

bool EndsWith(const std::string& s, const std::string& end) {
    // The length test comes first: with a longer ending the unsigned subtraction would wrap round
    // and compare would throw.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

TEST(TextFit, ShrinksThenCutsKeepingTheTrailingGroup) {
    // Stops at once if the font library reports a problem, since the widths and line heights below
    // come from it.
    ASSERT_EQ(FontLibrary::Problem(), "");
    // cut is what the request asks for, while shrunk and cutOff are what the result must report;
    // maxLines is an upper bound, not an exact count.
    struct Case {
        const char* name;
        std::string text;
        float width, height;
        bool wrap;
        TextFit::Cut cut;
        bool shrunk, cutOff;
        std::string mustEndWith;
        size_t maxLines;
    } cases[] = {
        {"fits", "Player 3", 210, 44, false, TextFit::Cut::End, false, false, "Player 3", 1},
        {"a little long shrinks", "Kestrune Player (You)", 420, 44, false, TextFit::Cut::End, true, false, "(You)", 1},
        {"far too long is cut, (You) kept", "Wolfgang Amadeus Longname Xavier (You)", 210, 44, false,
         TextFit::Cut::End, true, true, "\xE2\x80\xA6 (You)", 1},
        {"no group: cut at the end", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 300, 44, false, TextFit::Cut::End, true, true,
         "\xE2\x80\xA6", 1},
        {"an edited field keeps its end", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWZ", 300, 44, false, TextFit::Cut::Start, true,
         true, "Z", 1},
        {"wrapped text shrinks to its box's lines", "One two three four five six seven eight nine ten", 400, 110, true,
         TextFit::Cut::End, true, false, "ten", 3},
        {"wrapped text past its floor keeps the lines that fit", std::string(200, 'x') + " (You)", 400, 100, true,
         TextFit::Cut::End, true, true, "\xE2\x80\xA6 (You)", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextFit::Request r;
        r.text = c.text;
        r.width = c.width;
        r.height = c.height;
        r.size = 40;
        // The request takes line height as a multiple of the font size, so it is measured at 40
        // and divided by 40. Multiplying it by the fitted size gives the real height again.
        r.lineHeight = FontLibrary::LineHeight(FontStyle::Bold, 40) / 40;
        r.wrap = c.wrap;
        r.cut = c.cut;
        const TextFit::Result out = TextFit::Fit(r, Width);
        EXPECT_EQ(out.shrunk, c.shrunk);
        EXPECT_EQ(out.cut, c.cutOff);
        // Holds for the cut cases too: text that is still too long at the floor loses characters
        // instead of shrinking further.
        EXPECT_GE(out.size, TextFit::DefaultMinimum(40));
        // Must stop the test here, because back() on an empty vector is undefined.
        ASSERT_FALSE(out.lines.empty());
        EXPECT_LE(out.lines.size(), c.maxLines);
        EXPECT_TRUE(EndsWith(out.lines.back(), c.mustEndWith)) << out.lines.back();
        // widths runs parallel to lines, and half a unit is allowed for rounding.
        for (size_t i = 0; i < out.lines.size(); ++i) EXPECT_LE(out.widths[i], c.width + 0.5f) << out.lines[i];
        // Height is checked only for several lines together: three lines in a box 110 high may
        // take about 36.8 each.
        if (out.lines.size() > 1) {
            EXPECT_LE(r.lineHeight * out.size * static_cast<float>(out.lines.size()), c.height + 0.5f);
        }
    }
}

// A cut never splits a character: every line stays valid UTF-8, whatever the script.
TEST(TextFit, CutsBetweenCharactersOfAnyScript) {
    for (const std::string& text : {std::string("Ñandú Ñandú Ñandú Ñandú Ñandú"), std::string("Ωμέγα Ωμέγα Ωμέγα Ωμέγα"),
                                   std::string("Жора Жора Жора Жора Жора Жора (Вы)")}) {
        const std::string line = TextFit::Shorten(text, 160, 40, TextFit::Cut::End, Width);
        // The number of continuation bytes the current character still needs.
        int pending = 0;
        for (unsigned char ch : line) {
            if (pending > 0) {
                // A continuation byte has 10 as its top two bits, which the mask leaves as 0x80.
                EXPECT_EQ(ch & 0xC0, 0x80) << line;
                --pending;
            } else {
                // The lead byte tells how many bytes follow: Ñ starts with 0xC3 and needs one
                // more, while "…" starts with 0xE2 and needs two.
                pending = ch >= 0xF0 ? 3 : ch >= 0xE0 ? 2 : ch >= 0xC0 ? 1 : 0;
            }
        }
        // Anything left over means the line ended inside a character.
        EXPECT_EQ(pending, 0) << line;
        EXPECT_LE(Width(40, line), 160.5f) << line;
    }
}

// The label draws what it fits, and a layout still asks for the text's own size; a label told
// not to fit keeps its size.
TEST(TextFit, TheLabelDrawsTheFittedLinesAndLayoutsSeeTheNaturalSize) {
    // No frame is stepped in this test, so the labels must give fitted values whenever they are
    // asked.
    HeadlessRunner runner{1};
    GameObject* canvas = UiBuilder::MakeCanvas("Canvas", 0);
    Text* fitted = UiBuilder::MakeLabel(canvas, "Fitted", "Wolfgang Amadeus Longname Xavier (You)", 40, {0, 0}, {210, 44},
                                        Color::White());
    fitted->wrap = false;
    // Has to match the style Width measures with, or the preferred width below would be compared
    // with other glyphs.
    fitted->fontStyle = FontStyle::Bold;
    Text* spilling = UiBuilder::MakeLabel(canvas, "Spilling", fitted->text, 40, {0, 100}, {210, 44}, Color::White());
    spilling->wrap = false;
    spilling->fontStyle = FontStyle::Bold;
    spilling->overflow = TextFit::Cut::None;

    EXPECT_LE(fitted->DrawnWidth(), 210.5f);
    EXPECT_TRUE(EndsWith(fitted->Lines().front(), " (You)"));
    EXPECT_LT(fitted->DrawnFontSize(), 40.0f);
    // The natural width is that of the whole text at 40, although the label is drawing a smaller,
    // shortened line at this point.
    EXPECT_FLOAT_EQ(fitted->PreferredWidth(), Width(40, fitted->text));
    EXPECT_EQ(spilling->Lines().front(), spilling->text);
    EXPECT_FLOAT_EQ(spilling->DrawnFontSize(), 40.0f);

    // A wider box gives the text back its own size.
    fitted->GetGameObject().GetRectTransform()->Place({0, 0}, {2000, 44});
    // Fitting left the text itself whole, so the full line can return once there is room; only the
    // drawn lines were cut.
    EXPECT_EQ(fitted->Lines().front(), fitted->text);
    EXPECT_FLOAT_EQ(fitted->DrawnFontSize(), 40.0f);
}

}  // namespace
}  // namespace Kestrune::Engine
