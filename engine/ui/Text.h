#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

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

    void SetText(std::string t) { text = std::move(t); }

    // Lines after wrapping in the element's width.
    const std::vector<std::string>& Lines() const;
    float LineHeight() const;
    // Size the text wants: widest line, all lines' height.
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
    mutable float m_LaidSize = -1, m_LaidWidth = -1;
    mutable FontStyle m_LaidStyle = FontStyle::Regular;
    mutable bool m_LaidWrap = true;
    mutable uint64_t m_LaidFonts = 0;
};

}  // namespace Kestrune::Engine
