#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextFit.h"

namespace Kestrune::Engine {

// A text label drawn with SDL_ttf. Sizes are in canvas units; lines are laid out in units and
// each line is rendered once at the screen's pixel size and kept as a texture, so a label that
// does not change costs one blit per line.
class Text : public Graphic {
public:
    Text();

    std::string text;
    float fontSize = 48;
    FontStyle fontStyle = FontStyle::Regular;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    // Optional outline and drop shadow (both cheap: one more cached texture / one more blit).
    float outlineWidth = 0;
    Color outlineColor = Color::Black();
    Vec2 shadowOffset{};
    Color shadowColor = Color(0, 0, 0, 0.35f);
    // A text too big for its box shrinks to minFontSize (0: TextFit's floor), then is cut there.
    TextFit::Cut overflow = TextFit::Cut::End;
    float minFontSize = 0;

    void SetText(std::string t) { text = std::move(t); }

    // Lines as drawn: wrapped in the element's width, shrunk and cut to fit its box.
    const std::vector<std::string>& Lines() const;
    // The size the lines are drawn at (fontSize unless the text had to shrink).
    float DrawnFontSize() const;
    float LineHeight() const;
    // Widest drawn line (canvas units).
    float DrawnWidth() const;
    // Size the text wants at its own font size: widest line, all lines' height.
    float PreferredWidth() const;
    float PreferredHeight() const;
    // Where the text ends (for a caret): x after the last character, y at the middle of the
    // last line, in the element's own space.
    Vec2 EndPosition() const;

    void Draw(Painter& painter, const DrawContext& ctx) override;

private:
    void Layout() const;
    mutable std::vector<std::string> m_Lines;
    mutable std::vector<float> m_Widths;
    mutable std::string m_LaidText;
    mutable float m_LaidSize = -1, m_LaidWidth = -1, m_LaidHeight = -1, m_LaidMin = -1, m_LaidSpacing = -1;
    mutable FontStyle m_LaidStyle = FontStyle::Regular;
    mutable bool m_LaidWrap = true;
    mutable uint64_t m_LaidFonts = 0;
    mutable TextFit::Cut m_LaidCut = TextFit::Cut::End;
    mutable float m_FitSize = 0, m_NaturalWidth = 0;
    mutable size_t m_NaturalLines = 0;
};

}  // namespace Kestrune::Engine
