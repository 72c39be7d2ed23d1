#include "engine/ui/Text.h"

#include <cmath>

namespace Kestrune::Engine {
namespace {
// Length in bytes of the UTF-8 sequence starting with byte c.
size_t Utf8Len(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xe) return 3;
    if ((c >> 3) == 0x1e) return 4;
    return 1;
}
}  // namespace

Text::Text() { raycastTarget = false; }

void Text::Layout() const {
    float width = LocalRect().width;
    const uint64_t fonts = FontLibrary::Generation();
    if (m_LaidText == text && m_LaidSize == fontSize && m_LaidStyle == fontStyle && m_LaidWrap == wrap &&
        m_LaidFonts == fonts && (!wrap || std::abs(m_LaidWidth - width) < 0.01f))
        return;
    m_LaidFonts = fonts;
    m_LaidText = text;
    m_LaidSize = fontSize;
    m_LaidStyle = fontStyle;
    m_LaidWrap = wrap;
    m_LaidWidth = width;
    m_Lines.clear();
    m_Widths.clear();
    auto measure = [&](const std::string& s) { return FontLibrary::LineWidth(fontStyle, fontSize, s); };
    auto emit = [&](std::string line) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        m_Widths.push_back(measure(line));
        m_Lines.push_back(std::move(line));
    };
    size_t start = 0;
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!wrap || width <= 0 || measure(para) <= width) {
            emit(para);
        } else {
            // Greedy by words; a word wider than the line is broken between characters.
            std::string line;
            size_t i = 0;
            while (i < para.size()) {
                size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i + 1);
                i = sp == std::string::npos ? para.size() : sp + 1;
                if (measure(line + word) <= width || line.empty()) {
                    if (line.empty() && measure(word) > width) {
                        std::string part;
                        for (size_t k = 0; k < word.size();) {
                            size_t n = Utf8Len(static_cast<unsigned char>(word[k]));
                            std::string ch = word.substr(k, n);
                            if (!part.empty() && measure(part + ch) > width) {
                                emit(part);
                                part.clear();
                            }
                            part += ch;
                            k += n;
                        }
                        line = part;
                    } else {
                        line += word;
                    }
                } else {
                    emit(line);
                    line = word;
                }
            }
            emit(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
}

const std::vector<std::string>& Text::Lines() const {
    Layout();
    return m_Lines;
}

float Text::LineHeight() const { return FontLibrary::LineHeight(fontStyle, fontSize) * lineSpacing; }

float Text::PreferredWidth() const {
    Layout();
    float w = 0;
    for (float x : m_Widths) w = std::max(w, x);
    return w;
}

float Text::PreferredHeight() const {
    Layout();
    return LineHeight() * static_cast<float>(m_Lines.size());
}

Vec2 Text::EndPosition() const {
    Layout();
    Rect r = LocalRect();
    float lh = LineHeight();
    size_t n = m_Lines.size();
    float block = lh * static_cast<float>(n);
    int v = VerticalOf(alignment), h = HorizontalOf(alignment);
    float top = v == 0 ? r.y + r.height : v == 1 ? r.y + r.height / 2 + block / 2 : r.y + block;
    float w = n ? m_Widths.back() : 0;
    float x = h == 0 ? r.x + w : h == 1 ? r.x + r.width / 2 + w / 2 : r.x + r.width;
    float y = top - lh * (static_cast<float>(n ? n : 1) - 0.5f);
    return {x, y};
}

void Text::Draw(Painter& p, const DrawContext& ctx) {
    Color c = DrawColor(ctx);
    if (c.a <= 0.002f || text.empty()) return;
    Layout();
    float zoom = ctx.world ? ctx.cameraZoom : 1;
    float ppu = p.PixelsPerUnit() * zoom;
    int px = std::max(1, static_cast<int>(std::lround(fontSize * ppu)));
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
        if (line.empty()) continue;
        TextureRef tex = p.TextTexture(line, fontStyle, px);
        if (!tex) continue;
        float w = tex.width / ppu, th = tex.height / ppu;
        float x = h == 0 ? r.x : h == 1 ? r.x + (r.width - w) / 2 : r.x + r.width - w;
        float lineTop = top - lh * static_cast<float>(i);
        float y = lineTop - (lh - th) / 2 - th;
        Rect lr{x, y, w, th};
        if (shadowOffset.x != 0 || shadowOffset.y != 0) {
            Rect sr = lr;
            sr.x += shadowOffset.x;
            sr.y += shadowOffset.y;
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
        p.DrawTexture(tex, nullptr, ToCanvas(lr, ctx), c);
    }
}

}  // namespace Kestrune::Engine
