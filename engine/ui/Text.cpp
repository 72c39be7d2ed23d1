/*
 * Lays a label's text out in its box and draws it line by line. Layout() is lazy: it runs on the
 * way into the size queries and Draw, and returns at once when nothing it depends on has changed.
 * Otherwise it passes the text and the font's measures to TextFit and keeps the lines, their
 * widths and the fitted size, which the other methods read. Canvas y grows upwards, so lines are
 * placed from the block's top by subtracting line heights.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace Kestrune::Engine {
Text::Text() { raycastTarget = false; }

void Text::Layout() const {
    const Rect box = LocalRect();
    // The box counts only where it can change the result: width when wrapping or fitting, height
    // when fitting. A field that gains influence on the layout must join both this test and the
    // copies below.
    const bool fitting = overflow != TextFit::Cut::None;
    const uint64_t fonts = FontLibrary::Generation();
    if (m_LaidText == text && m_LaidSize == fontSize && m_LaidStyle == fontStyle && m_LaidWrap == wrap &&
        m_LaidFonts == fonts && m_LaidCut == overflow && m_LaidMin == minFontSize && m_LaidSpacing == lineSpacing &&
        ((!wrap && !fitting) || std::abs(m_LaidWidth - box.width) < 0.01f) &&
        (!fitting || std::abs(m_LaidHeight - box.height) < 0.01f))
        return;
    m_LaidFonts = fonts;
    m_LaidText = text;
    m_LaidSize = fontSize;
    m_LaidStyle = fontStyle;
    m_LaidWrap = wrap;
    m_LaidCut = overflow;
    m_LaidMin = minFontSize;
    m_LaidSpacing = lineSpacing;
    m_LaidWidth = box.width;
    m_LaidHeight = box.height;
    TextFit::Request request;
    // The request only views `text`, which is enough because Fit finishes before this method
    // returns.
    request.text = text;
    request.width = box.width;
    request.height = box.height;
    request.size = fontSize;
    request.minSize = minFontSize;
    const float spacing = lineSpacing;
    // Spacing is part of the height handed over, so widely spaced lines also make the text shrink
    // sooner.
    request.lineHeightAt = [style = fontStyle, spacing](float size) { return FontLibrary::LineHeight(style, size) * spacing; };
    request.wrap = wrap;
    request.cut = overflow;
    const FontStyle style = fontStyle;
    TextFit::Result fit = TextFit::Fit(
        request, [style](float size, std::string_view line) { return FontLibrary::LineWidth(style, size, line); });
    m_Lines = std::move(fit.lines);
    m_Widths = std::move(fit.widths);
    m_FitSize = fit.size;
    m_NaturalWidth = fit.naturalWidth;
    m_NaturalLines = fit.naturalLines;
}

const std::vector<std::string>& Text::Lines() const {
    Layout();
    return m_Lines;
}

float Text::DrawnFontSize() const {
    Layout();
    return m_FitSize;
}

float Text::LineHeight() const { return FontLibrary::LineHeight(fontStyle, DrawnFontSize()) * lineSpacing; }

float Text::DrawnWidth() const {
    Layout();
    float w = 0;
    for (float x : m_Widths) w = std::max(w, x);
    return w;
}

float Text::PreferredWidth() const {
    Layout();
    return m_NaturalWidth;
}

// Uses fontSize rather than the fitted size, so text that had to shrink still asks for its full
// height.
float Text::PreferredHeight() const {
    Layout();
    return FontLibrary::LineHeight(fontStyle, fontSize) * lineSpacing * static_cast<float>(m_NaturalLines);
}

Vec2 Text::EndPosition() const {
    Layout();
    Rect r = LocalRect();
    float lh = LineHeight();
    size_t n = m_Lines.size();
    float block = lh * static_cast<float>(n);
    int v = VerticalOf(alignment), h = HorizontalOf(alignment);
    // With a box from 0 to 100 and a block 60 high, top is 100, 80 or 60 for upper, middle and
    // lower alignment.
    float top = v == 0 ? r.y + r.height : v == 1 ? r.y + r.height / 2 + block / 2 : r.y + block;
    float w = n ? m_Widths.back() : 0;
    float x = h == 0 ? r.x + w : h == 1 ? r.x + r.width / 2 + w / 2 : r.x + r.width;
    // Two lines of 30 under a top of 80 give 80 - 30 * 1.5 = 35, the middle of the second.
    float y = top - lh * (static_cast<float>(n ? n : 1) - 0.5f);
    return {x, y};
}

void Text::Draw(Painter& p, const DrawContext& ctx) {
    Color c = DrawColor(ctx);
    if (c.a <= 0.002f || text.empty()) return;
    Layout();
    float zoom = ctx.world ? ctx.cameraZoom : 1;
    float ppu = p.PixelsPerUnit() * zoom;
    int px = std::max(1, static_cast<int>(std::lround(m_FitSize * ppu)));
    int outlinePx = outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth * ppu))) : 0;
    Rect r = LocalRect();
    float lh = LineHeight();
    float block = lh * static_cast<float>(m_Lines.size());
    int v = VerticalOf(alignment), h = HorizontalOf(alignment);
    float top = v == 0 ? r.y + r.height : v == 1 ? r.y + r.height / 2 + block / 2 : r.y + block;
    Color shadow = shadowColor;
    shadow.a *= ctx.alpha * color.a;
    Color outline = outlineColor;
    outline.a *= ctx.alpha * color.a;
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        const std::string& line = m_Lines[i];
        // Skipping the texture still advances i, so an empty line keeps its height.
        if (line.empty()) continue;
        TextureRef tex = p.TextTexture(line, fontStyle, px);
        if (!tex) continue;
        float w = tex.width / ppu, th = tex.height / ppu;
        float x = h == 0 ? r.x : h == 1 ? r.x + (r.width - w) / 2 : r.x + r.width - w;
        float lineTop = top - lh * static_cast<float>(i);
        // Centres the texture in its line: lineTop 100, lh 60 and th 50 give a bottom edge of 45.
        float y = lineTop - (lh - th) / 2 - th;
        Rect lr{x, y, w, th};
        if (shadowOffset.x != 0 || shadowOffset.y != 0) {
            Rect sr = lr;
            sr.x += shadowOffset.x;
            sr.y += shadowOffset.y;
            // The shadow of outlined text uses the outlined texture, moved out by the border, so
            // that it matches the whole silhouette.
            if (outlinePx > 0) {
                TextureRef o = p.TextTexture(line, fontStyle, px, outlinePx);
                float op = outlinePx / ppu;
                p.DrawTexture(o, nullptr, ToCanvas({sr.x - op, sr.y - op, o.width / ppu, o.height / ppu}, ctx), shadow);
            } else {
                p.DrawTexture(tex, nullptr, ToCanvas(sr, ctx), shadow);
            }
        }
        if (outlinePx > 0) {
            TextureRef o = p.TextTexture(line, fontStyle, px, outlinePx);
            float op = outlinePx / ppu;
            p.DrawTexture(o, nullptr, ToCanvas({lr.x - op, lr.y - op, o.width / ppu, o.height / ppu}, ctx), outline);
        }
        // Drawn last, so the letters lie over their outline and shadow.
        p.DrawTexture(tex, nullptr, ToCanvas(lr, ctx), c);
    }
}

}  // namespace Kestrune::Engine
