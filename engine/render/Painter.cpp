/*
 * Draws sprites, text, fills and triangles with an SDL_Renderer and keeps the textures it makes
 * from frame to frame. A frame is BeginFrame, the draw calls, then EndFrame. Without the layer
 * cache a draw runs at once; with it draws are held, and EndFrame compares them with earlier ones,
 * copies the unchanged leading part from one layer texture and runs the rest. Textures are cached
 * by raster id, text key or dynamic key, stamped with the frame that used them, and freed by
 * EndFrame after a long idle time. Held draws refer to textures without owning them.
 */
#include "engine/render/Painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/FontLibrary.h"
#include "engine/render/FontRuns.h"
#include "engine/render/Sprite.h"

namespace Kestrune::Engine {
namespace {
// Textures unused for this many frames are freed (a few seconds at 60 fps).
constexpr uint64_t EvictAfterFrames = 240;

// Rounds to the nearest step, so 0.5 gives 127.5 and then 128; the clamp keeps the cast in range.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

void ApplyTint(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, ToByte(c.r), ToByte(c.g), ToByte(c.b));
    SDL_SetTextureAlphaMod(t, ToByte(c.a));
}

bool Near(float a, float b) { return std::abs(a - b) < 0.05f; }
}  // namespace

Painter::Painter(SDL_Renderer* renderer, bool bakeTints) : m_Renderer(renderer), m_BakeTints(bakeTints) {}

Painter::~Painter() { DestroyTextures(); }

void Painter::DestroyTextures() {
    for (auto* m : {&m_Textures, &m_Dynamic, &m_Tinted}) {
        for (auto& [k, e] : *m) SDL_DestroyTexture(e.ref.texture);
        m->clear();
    }
    for (auto& [k, e] : m_Text) SDL_DestroyTexture(e.ref.texture);
    m_Text.clear();
    // m_Copies owns the surfaces. The `copy` in an entry is the same pointer, so freeing through
    // both would be a double free.
    for (auto& [k, s] : m_Copies) SDL_FreeSurface(s);
    m_Copies.clear();
    m_Budgets.clear();
    m_Uploads.clear();
    if (m_LayerTexture) SDL_DestroyTexture(m_LayerTexture);
    m_LayerTexture = nullptr;
    m_LayerValid = false;
}

void Painter::TargetsLost() { m_LayerValid = false; }

void Painter::DeviceLost() {
    DestroyTextures();
    // Held draws name textures that are gone; a texture made later may get the same address.
    m_Held.clear();
    m_Previous.clear();
    m_Layer.clear();
}

// With `owned` the surface passes to the painter, which stores it or frees it here; otherwise the
// caller keeps it and a duplicate is stored. Sprites and text share m_Copies and m_Budgets by id,
// so the two must not use the same id. If the duplicate fails, Tinted finds no copy and the
// texture is drawn modulated.
void Painter::Keep(Entry& e, SDL_Surface* pixels, bool owned) {
    if (!m_BakeTints) {
        if (owned) SDL_FreeSurface(pixels);
        return;
    }
    SDL_Surface* copy = owned ? pixels : SDL_DuplicateSurface(pixels);
    if (!copy) return;
    e.copy = copy;
    m_Copies[e.ref.id] = copy;
}

// Returns a texture with the tint multiplied into its pixels and sets `baked`, or gives `tex` back
// with `baked` false, in which case the caller must modulate it. Every early way out is the second
// case, so a failed step still leaves something to draw.
TextureRef Painter::Tinted(const TextureRef& tex, Color tint, bool& baked) {
    baked = false;
    if (!m_BakeTints || tex.id == 0) return tex;
    uint32_t rgba = uint32_t(ToByte(tint.r)) << 24 | uint32_t(ToByte(tint.g)) << 16 | uint32_t(ToByte(tint.b)) << 8 | ToByte(tint.a);
    if (rgba == 0xffffffffu) return tex;
    uint64_t key = tex.id * 0x9E3779B97F4A7C15ull ^ rgba;
    if (auto it = m_Tinted.find(key); it != m_Tinted.end()) {
        it->second.lastFrame = m_Frame;
        baked = true;
        return it->second.ref;
    }
    // A colour or fade that changes every frame would bake a texture per frame: allow a few
    // new tints per texture each second, draw the rest modulated.
    TintBudget& b = m_Budgets[tex.id];
    // A window opened at frame 100 lets four tints be baked up to frame 160; a fifth is modulated.
    // From frame 161 on, the next new tint opens another window.
    if (m_Frame - b.windowStart > 60) b = {m_Frame, 0};
    if (b.baked >= 4) return tex;
    auto src = m_Copies.find(tex.id);
    if (src == m_Copies.end()) return tex;
    SDL_Surface* s = SDL_DuplicateSurface(src->second);
    if (!s) return tex;
    SDL_LockSurface(s);
    uint32_t tr = rgba >> 24, tg = (rgba >> 16) & 0xff, tb = (rgba >> 8) & 0xff, ta = rgba & 0xff;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            // Pixels are read as 32-bit ARGB, and each channel is scaled by its tint / 255: alpha
            // 128 under tint alpha 128 becomes 128 * 128 / 255 = 64.
            uint32_t p = row[x];
            uint32_t a = (p >> 24) * ta / 255, r = ((p >> 16) & 0xff) * tr / 255, g = ((p >> 8) & 0xff) * tg / 255,
                     bl = (p & 0xff) * tb / 255;
            row[x] = a << 24 | r << 16 | g << 8 | bl;
        }
    }
    SDL_UnlockSurface(s);
    SDL_Texture* t = SDL_CreateTextureFromSurface(m_Renderer, s);
    SDL_FreeSurface(s);
    if (!t) return tex;
    bool opaque = tex.opaque && ta == 255;
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    // Id 0 keeps the result from being tinted again, as Tinted returns such a texture unchanged.
    // It has no pixel copy of its own.
    TextureRef ref{t, tex.width, tex.height, opaque, 0};
    m_Tinted[key] = {ref, m_Frame, nullptr};
    ++b.baked;
    baked = true;
    return ref;
}

void Painter::BeginFrame(const Viewport& viewport, Color clear, Color letterbox) {
    m_Viewport = viewport;
    ++m_Frame;
    if (m_LayerCache) {
        // Drawn at EndFrame, once it is known what the layer texture already holds.
        m_Clear = clear;
        m_Letterbox = letterbox;
        m_Key = {viewport, clear, letterbox, 0, 0};
        SDL_GetRendererOutputSize(m_Renderer, &m_Key.width, &m_Key.height);
        m_Held.clear();
        return;
    }
    ClearTarget(clear, letterbox);
}

void Painter::ClearTarget(Color clear, Color letterbox) {
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
    const Viewport& viewport = m_Viewport;
    Vec2 o = viewport.Offset();
    float s = viewport.Scale();
    SDL_FRect area{o.x, o.y, Viewport::CanvasWidth * s, Viewport::CanvasHeight * s};
    // Offsets below half a pixel count as no bars, and the single clear covers everything. With
    // bars the whole target gets the letterbox colour first and the canvas area is filled on top.
    bool bars = o.x >= 0.5f || o.y >= 0.5f;
    Color first = bars ? letterbox : clear;
    SDL_SetRenderDrawColor(m_Renderer, ToByte(first.r), ToByte(first.g), ToByte(first.b), 255);
    SDL_RenderClear(m_Renderer);
    if (bars) {
        SDL_SetRenderDrawColor(m_Renderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), 255);
        SDL_RenderFillRectF(m_Renderer, &area);
    }
    ClipToCanvas();
}

void Painter::ClipToCanvas() {
    // Nothing is drawn into the letterbox bars.
    Vec2 o = m_Viewport.Offset();
    float s = m_Viewport.Scale();
    SDL_Rect clip{static_cast<int>(std::floor(o.x)), static_cast<int>(std::floor(o.y)),
                  static_cast<int>(std::ceil(Viewport::CanvasWidth * s)),
                  static_cast<int>(std::ceil(Viewport::CanvasHeight * s))};
    SDL_RenderSetClipRect(m_Renderer, &clip);
}

void Painter::SetStaticLayerCache(bool on) {
    SDL_RendererInfo info;
    // A renderer that can't draw into textures can't compose a layer, so the cache stays off
    // there.
    if (on && (SDL_GetRendererInfo(m_Renderer, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE))) on = false;
    // What the layer texture holds stays valid: every frame compares its draws with it anyway.
    m_LayerCache = on;
    m_CachedDraws = 0;
}

// Decides whether pixels already in the layer can stand for a draw, so whatever changes the result
// has to be compared. The comparison is exact: a needless difference costs a redraw, a missed one
// would leave an old picture on screen. `upload` catches a dynamic texture whose pixels changed
// while its pointer and size did not, and `src` counts only when it is in use.
bool Painter::Draw::operator==(const Draw& o) const {
    auto same = [](Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; };
    auto sameQuad = [&](const Quad& a, const Quad& b) {
        return same(a.bl, b.bl) && same(a.br, b.br) && same(a.tr, b.tr) && same(a.tl, b.tl);
    };
    auto sameVecs = [&](const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!same(a[i], b[i])) return false;
        return true;
    };
    return kind == o.kind && tex.texture == o.tex.texture && tex.id == o.tex.id && tex.opaque == o.tex.opaque &&
           tex.width == o.tex.width && tex.height == o.tex.height && upload == o.upload && hasSrc == o.hasSrc &&
           (!hasSrc || (src.x == o.src.x && src.y == o.src.y && src.width == o.src.width &&
                        src.height == o.src.height)) &&
           sameQuad(dst, o.dst) && color.r == o.color.r && color.g == o.color.g && color.b == o.color.b &&
           color.a == o.color.a && sameVecs(points, o.points) && sameVecs(uvs, o.uvs) && indices == o.indices;
}

bool Painter::FrameKey::operator==(const FrameKey& o) const {
    auto sameColor = [](const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    return viewport.pixelWidth == o.viewport.pixelWidth && viewport.pixelHeight == o.viewport.pixelHeight &&
           viewport.Scale() == o.viewport.Scale() && viewport.Offset().x == o.viewport.Offset().x &&
           viewport.Offset().y == o.viewport.Offset().y && sameColor(clear, o.clear) &&
           sameColor(letterbox, o.letterbox) && width == o.width && height == o.height;
}

// Replays through the Run functions; the Draw functions would add to m_Held again while it is
// being walked.
void Painter::Run(const Draw& d) {
    switch (d.kind) {
        case Draw::Kind::Texture: RunTexture(d.tex, d.hasSrc ? &d.src : nullptr, d.dst, d.color); break;
        case Draw::Kind::Fill: RunFill(d.dst, d.color); break;
        case Draw::Kind::Triangles: RunTriangles(d.tex, d.points, d.uvs, d.indices, d.color); break;
    }
}

// Paints the first `count` held draws into the layer texture, remaking it when the output size has
// changed. On false the caller draws all of them directly; FlushHeld clears m_LayerValid before
// the call, so a half-finished attempt isn't used.
bool Painter::ComposeLayer(size_t count) {
    if (m_LayerTexture) {
        int w = 0, h = 0;
        SDL_QueryTexture(m_LayerTexture, nullptr, nullptr, &w, &h);
        if (w != m_Key.width || h != m_Key.height) {
            SDL_DestroyTexture(m_LayerTexture);
            m_LayerTexture = nullptr;
        }
    }
    if (!m_LayerTexture) {
        m_LayerTexture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, m_Key.width,
                                           m_Key.height);
        if (!m_LayerTexture) return false;
        SDL_SetTextureBlendMode(m_LayerTexture, SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(m_Renderer, m_LayerTexture) != 0) return false;
    ClearTarget(m_Clear, m_Letterbox);
    for (size_t i = 0; i < count; ++i) Run(m_Held[i]);
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    SDL_SetRenderTarget(m_Renderer, nullptr);
    // Copied, not moved: FlushHeld still needs m_Held for the draws after the layer and for
    // m_Previous.
    m_Layer.assign(m_Held.begin(), m_Held.begin() + static_cast<std::ptrdiff_t>(count));
    m_LayerKey = m_Key;
    m_LayerValid = true;
    ++m_Composes;
    return true;
}

// Example with the same key throughout: a frame of 50 draws repeats the first 40 of the frame
// before, so 40 are composed into the layer and 10 run directly. Later frames that start with
// those 40 copy the layer and run what follows. When the draw at index 30 changes, the layer is
// dropped and the 30 before it are composed anew. A layer that still matches is kept as it is,
// even when more draws could join it.
void Painter::FlushHeld() {
    const size_t n = m_Held.size();
    size_t layer = 0;  // draws the layer texture stands for
    if (m_LayerValid && m_LayerKey == m_Key && m_Layer.size() <= n &&
        std::equal(m_Layer.begin(), m_Layer.end(), m_Held.begin())) {
        layer = m_Layer.size();
        // What drawing them would have kept alive stays alive (tinted copies and their budgets).
        for (size_t i = 0; i < layer; ++i)
            if (m_Held[i].kind == Draw::Kind::Texture && m_Held[i].tex && m_Held[i].color.a > 0.002f) {
                bool baked = false;
                Tinted(m_Held[i].tex, m_Held[i].color, baked);
            }
    } else {
        m_LayerValid = false;
        // Draws that repeat the previous frame's are likely to stay: compose them.
        size_t same = 0;
        // After a change of size or background colour the old draws are no basis for comparison,
        // so `same` stays 0 and the frame is drawn directly.
        if (m_PreviousKey == m_Key)
            while (same < n && same < m_Previous.size() && m_Held[same] == m_Previous[same]) ++same;
        if (same > 0 && ComposeLayer(same)) layer = same;
    }
    if (layer > 0) {
        SDL_RenderSetClipRect(m_Renderer, nullptr);
        SDL_RenderCopy(m_Renderer, m_LayerTexture, nullptr, nullptr);
        ClipToCanvas();
    } else {
        ClearTarget(m_Clear, m_Letterbox);
    }
    for (size_t i = layer; i < n; ++i) Run(m_Held[i]);
    m_CachedDraws = layer;
    // The swap keeps this frame's draws for the next comparison; BeginFrame clears the old list
    // that lands in m_Held.
    m_Previous.swap(m_Held);
    m_PreviousKey = m_Key;
}

void Painter::EndFrame() {
    if (m_LayerCache) FlushHeld();
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    // The sweep runs every 60th frame: a texture last used at frame 100 is 200 frames old at 300
    // and stays, and 260 old at 360 and goes.
    if (m_Frame % 60 != 0) return;
    auto sweep = [&](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            if (m_Frame - it->second.lastFrame > EvictAfterFrames) {
                SDL_DestroyTexture(it->second.ref.texture);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    };
    auto sweepKept = [&](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            if (m_Frame - it->second.lastFrame > EvictAfterFrames) {
                SDL_DestroyTexture(it->second.ref.texture);
                if (it->second.copy) {
                    // The map entry goes together with the surface, or Tinted could later read
                    // freed pixels.
                    m_Copies.erase(it->second.ref.id);
                    m_Budgets.erase(it->second.ref.id);
                    SDL_FreeSurface(it->second.copy);
                }
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweepKept(m_Textures);
    sweepKept(m_Text);
    sweep(m_Dynamic);
    sweep(m_Tinted);
}

TextureRef Painter::SpriteTexture(Sprite& sprite, int pw, int ph) {
    Sprite::Raster r = sprite.Pixels(pw, ph, PixelsPerUnit());
    if (!r.surface) return {};
    // A hit returns without looking at the pixels, so changed pixels need a new raster id to show.
    if (auto it = m_Textures.find(r.id); it != m_Textures.end()) {
        it->second.lastFrame = m_Frame;
        return it->second.ref;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(m_Renderer, r.surface);
    if (!t) return {};
    // Fully opaque art (backgrounds) is copied without blending: much cheaper in software.
    bool opaque = true;
    SDL_LockSurface(r.surface);
    for (int y = 0; y < r.surface->h && opaque; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(r.surface->pixels) + y * r.surface->pitch);
        for (int x = 0; x < r.surface->w; ++x)
            if ((row[x] >> 24) != 0xff) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(r.surface);
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    TextureRef ref{t, r.surface->w, r.surface->h, opaque, r.id};
    Entry& e = m_Textures[r.id];
    e = {ref, m_Frame, nullptr};
    Keep(e, r.surface, false);
    return ref;
}

namespace {
// One line in white; stretches in fallback fonts are put on the style's font's baseline, in a
// surface of its height so the line lays out the same whichever fonts draw it.
SDL_Surface* TextSurface(TTF_Font* font, int px, int outline, const std::string& line) {
    const SDL_Color white{255, 255, 255, 255};
    std::vector<FontRun> runs = FontRuns::Split(font, px, outline, line);
    // A lone run in a fallback font still goes the long way, as it has to be moved to the style's
    // baseline.
    if (runs.size() == 1 && runs.front().font == font) return TTF_RenderUTF8_Blended(font, line.c_str(), white);
    std::vector<SDL_Surface*> parts;
    int width = 0;
    for (const FontRun& run : runs) {
        SDL_Surface* part = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), white);
        parts.push_back(part);
        if (part) width += part->w;
    }
    SDL_Surface* out = width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, TTF_FontHeight(font), 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    int x = 0;
    // Runs even without `out`, so the parts are freed in either case.
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i]) continue;
        if (out) {
            // Copies colour and alpha as they are; blending would mix them with the empty surface.
            SDL_SetSurfaceBlendMode(parts[i], SDL_BLENDMODE_NONE);
            // With ascents of 20 for the style's font and 15 for the fallback, the part starts 5
            // rows down and both baselines fall on row 20.
            SDL_Rect at{x, TTF_FontAscent(font) - TTF_FontAscent(runs[i].font), parts[i]->w, parts[i]->h};
            SDL_BlitSurface(parts[i], nullptr, out, &at);
        }
        x += parts[i]->w;
        SDL_FreeSurface(parts[i]);
    }
    return out;
}
}  // namespace

TextureRef Painter::TextTexture(const std::string& line, FontStyle style, int px, int outline) {
    if (line.empty() || px <= 0) return {};
    std::string key;
    key.reserve(line.size() + 16);
    // Bold at 32 px with outline 2 gives "132/2|Go" for "Go". The line comes last, so a '/' or '|'
    // in it can't be taken for part of the numbers before it.
    key += static_cast<char>('0' + static_cast<int>(style));
    key += std::to_string(px);
    key += '/';
    key += std::to_string(outline);
    // A fallback font that arrived since draws what was blank before.
    if (uint64_t fonts = FontLibrary::Generation(); fonts > 0) {
        key += '#';
        key += std::to_string(fonts);
    }
    key += '|';
    key += line;
    if (auto it = m_Text.find(key); it != m_Text.end()) {
        it->second.lastFrame = m_Frame;
        return it->second.ref;
    }
    TTF_Font* font = FontLibrary::Get(style, px, outline);
    if (!font) return {};
    SDL_Surface* s = TextSurface(font, px, outline, line);
    if (!s) return {};
    SDL_Texture* t = SDL_CreateTextureFromSurface(m_Renderer, s);
    TextureRef ref{t, s->w, s->h, false, m_NextTextId++};
    if (!t) {
        SDL_FreeSurface(s);
        return {};
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    Entry& e = m_Text[key];
    e = {ref, m_Frame, nullptr};
    Keep(e, s, true);
    return ref;
}

uint64_t Painter::NewDynamicKey() {
    // Shared by all painters, so two of them don't get the same key; counting starts at 1, so 0 is
    // not handed out.
    static uint64_t next = 1;
    return next++;
}

// `s` must hold ARGB8888 pixels, as SDL_UpdateTexture copies bytes without converting. A texture
// can't be resized, so another size means a new one, which is filled even when the caller says
// nothing changed.
TextureRef Painter::DynamicTexture(uint64_t key, SDL_Surface* s, bool changed) {
    if (!s) return {};
    auto it = m_Dynamic.find(key);
    if (it != m_Dynamic.end() && (it->second.ref.width != s->w || it->second.ref.height != s->h)) {
        SDL_DestroyTexture(it->second.ref.texture);
        m_Dynamic.erase(it);
        it = m_Dynamic.end();
    }
    if (it == m_Dynamic.end()) {
        SDL_Texture* t = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
        if (!t) return {};
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        it = m_Dynamic.emplace(key, Entry{{t, s->w, s->h}, m_Frame}).first;
        changed = true;
    }
    if (changed) {
        SDL_UpdateTexture(it->second.ref.texture, nullptr, s->pixels, s->pitch);
        // The new number makes draws of this texture differ from earlier ones with the same
        // pointer, so a layer holding the old pixels isn't reused.
        m_Uploads[it->second.ref.texture] = m_NextUpload++;
    }
    it->second.lastFrame = m_Frame;
    return it->second.ref;
}

void Painter::DrawTexture(const TextureRef& given, const Rect* src, const Quad& q, Color tint) {
    if (!given || tint.a <= 0.002f) return;
    if (m_LayerCache) {
        Draw d;
        d.kind = Draw::Kind::Texture;
        d.tex = given;
        if (auto it = m_Uploads.find(given.texture); it != m_Uploads.end()) d.upload = it->second;
        // The rectangle is copied, since the caller's pointer may not last until EndFrame.
        d.hasSrc = src != nullptr;
        if (src) d.src = *src;
        d.dst = q;
        d.color = tint;
        m_Held.push_back(std::move(d));
        return;
    }
    RunTexture(given, src, q, tint);
}

void Painter::RunTexture(const TextureRef& given, const Rect* src, const Quad& q, Color tint) {
    bool baked = false;
    TextureRef tex = Tinted(given, tint, baked);
    // The colour is in the pixels now; modulating as well would apply it twice.
    if (baked) tint = Color::White();
    Vec2 bl = ToScreen(q.bl), br = ToScreen(q.br), tl = ToScreen(q.tl), tr = ToScreen(q.tr);
    SDL_Rect srect;
    const SDL_Rect* sp = nullptr;
    if (src) {
        srect = {static_cast<int>(std::lround(src->x)), static_cast<int>(std::lround(src->y)),
                 static_cast<int>(std::lround(src->width)), static_cast<int>(std::lround(src->height))};
        if (srect.w <= 0 || srect.h <= 0) return;
        sp = &srect;
    }
    ApplyTint(tex.texture, tint);
    // An opaque texture skips blending only while the tint is solid; during a fade it has to
    // blend.
    if (tex.opaque) SDL_SetTextureBlendMode(tex.texture, tint.a >= 0.999f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (Near(bl.y, br.y) && Near(tl.y, tr.y) && Near(bl.x, tl.x) && Near(br.x, tr.x)) {
        // Axis-aligned: the fast blit. Negative sizes mean a mirrored element.
        int flip = SDL_FLIP_NONE;
        if (br.x < bl.x) flip |= SDL_FLIP_HORIZONTAL;
        if (tl.y > bl.y) flip |= SDL_FLIP_VERTICAL;
        SDL_FRect d{std::min(bl.x, br.x), std::min(tl.y, bl.y), std::abs(br.x - bl.x), std::abs(bl.y - tl.y)};
        // Half a pixel rounds up to one below, so what passes this test is at least one pixel wide
        // and high.
        if (d.w < 0.5f || d.h < 0.5f) return;
        // Snap to whole pixels so 1:1 art stays sharp.
        d.x = std::round(d.x);
        d.y = std::round(d.y);
        d.w = std::round(d.w);
        d.h = std::round(d.h);
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(m_Renderer, tex.texture, sp, &d);
        else
            SDL_RenderCopyExF(m_Renderer, tex.texture, sp, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // The quad is taken to be a rotated rectangle: its size comes from the bottom and left edges,
    // its centre from the diagonal. SDL then turns the upright rectangle `d` clockwise about that
    // centre.
    Vec2 ex = br - bl, ey = tl - bl;
    float w = ex.Length(), h = ey.Length();
    if (w < 0.5f || h < 0.5f) return;
    Vec2 c = (bl + tr) * 0.5f;
    double angle = std::atan2(ex.y, ex.x) * Rad2Deg;
    // In screen space (y down) the top edge lies "before" the bottom edge when not mirrored.
    bool mirrored = (ex.x * ey.y - ex.y * ey.x) > 0;
    SDL_FRect d{c.x - w / 2, c.y - h / 2, w, h};
    // A quad mirrored left to right has, say, ex = (-10, 0) and ey = (0, -10): the angle is 180
    // and the cross product 100, and a half turn plus a vertical flip gives the horizontal mirror.
    SDL_RenderCopyExF(m_Renderer, tex.texture, sp, &d, angle, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void Painter::FillQuad(const Quad& q, Color c) {
    if (c.a <= 0.002f) return;
    if (m_LayerCache) {
        // `kind` keeps its default here, which has to be Fill for Run to replay this as a fill.
        Draw d;
        d.dst = q;
        d.color = c;
        m_Held.push_back(std::move(d));
        return;
    }
    RunFill(q, c);
}

void Painter::RunFill(const Quad& q, Color c) {
    Vec2 bl = ToScreen(q.bl), br = ToScreen(q.br), tl = ToScreen(q.tl), tr = ToScreen(q.tr);
    SDL_SetRenderDrawBlendMode(m_Renderer, c.a >= 0.999f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_Renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    if (Near(bl.y, br.y) && Near(bl.x, tl.x)) {
        SDL_FRect d{std::round(std::min(bl.x, br.x)), std::round(std::min(tl.y, bl.y)),
                    std::round(std::abs(br.x - bl.x)), std::round(std::abs(bl.y - tl.y))};
        SDL_RenderFillRectF(m_Renderer, &d);
        return;
    }
    SDL_Color col{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    SDL_Vertex v[4] = {{{bl.x, bl.y}, col, {0, 0}}, {{br.x, br.y}, col, {0, 0}},
                       {{tr.x, tr.y}, col, {0, 0}}, {{tl.x, tl.y}, col, {0, 0}}};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(m_Renderer, nullptr, v, 4, idx, 6);
}

void Painter::DrawTriangles(const TextureRef& tex, const std::vector<Vec2>& pts, const std::vector<Vec2>& uvs,
                            const std::vector<int>& indices, Color tint) {
    // RunTriangles reads uvs[i] for each point, so lists of unequal length are turned away here.
    if (!tex || pts.size() != uvs.size() || indices.empty() || tint.a <= 0.002f) return;
    if (m_LayerCache) {
        Draw d;
        d.kind = Draw::Kind::Triangles;
        d.tex = tex;
        if (auto it = m_Uploads.find(tex.texture); it != m_Uploads.end()) d.upload = it->second;
        d.points = pts;
        d.uvs = uvs;
        d.indices = indices;
        d.color = tint;
        m_Held.push_back(std::move(d));
        return;
    }
    RunTriangles(tex, pts, uvs, indices, tint);
}

// The tint goes into the vertices, so Tinted is not used and the texture's own modulation is set
// back to neutral. `uvs` pass to SDL unchanged and are fractions of the texture, not pixels.
void Painter::RunTriangles(const TextureRef& tex, const std::vector<Vec2>& pts, const std::vector<Vec2>& uvs,
                           const std::vector<int>& indices, Color tint) {
    SDL_Color col{ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
    std::vector<SDL_Vertex> v(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 s = ToScreen(pts[i]);
        v[i] = {{s.x, s.y}, col, {uvs[i].x, uvs[i].y}};
    }
    SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex.texture, 255);
    SDL_RenderGeometry(m_Renderer, tex.texture, v.data(), static_cast<int>(v.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

}  // namespace Kestrune::Engine
