/*
 * Supplies the pixels behind a sprite, either from one bitmap fixed at creation or from a draw
 * function run on demand. The factories set up one of these two sources, and Pixels picks between
 * them. Vector rasters are kept in a small per-sprite cache that drops the least recently used,
 * and each raster gets a fresh id so texture caches can tell them apart.
 */
#include "engine/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>

#include "engine/render/SdlContext.h"
#include "engine/render/VectorArt.h"

namespace Kestrune::Engine {
namespace {
std::atomic<uint64_t> g_NextUid{1};
// Starts at 1, leaving 0 for the empty Raster that Pixels returns on failure.
std::atomic<uint64_t> g_NextRasterId{1};
// A few sizes per vector sprite are enough: a button shown at two sizes, a resize in between.
constexpr size_t MaxRasters = 6;
}  // namespace

Sprite::Sprite() : m_Uid(g_NextUid++) {}

Sprite::~Sprite() {
    if (m_Bitmap) SDL_FreeSurface(m_Bitmap);
    for (auto& r : m_Rasters) SDL_FreeSurface(r.surface);
}

std::shared_ptr<Sprite> Sprite::FromFile(const std::filesystem::path& path, std::string* error, float ppu) {
    SdlContext::AcquireCore();
    SDL_Surface* s = IMG_Load(path.string().c_str());
    SdlContext::ReleaseCore();
    if (!s) {
        if (error) *error = "cannot read image " + path.string() + ": " + IMG_GetError();
        return nullptr;
    }
    return FromSurface(s, ppu);
}

std::shared_ptr<Sprite> Sprite::FromSurface(SDL_Surface* surface, float ppu) {
    if (!surface) return nullptr;
    if (ppu <= 0) ppu = 1;
    SDL_Surface* argb = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        // The caller gave up ownership, so the source is freed even when the conversion failed.
        SDL_FreeSurface(surface);
        if (!argb) return nullptr;
    }
    auto sp = std::shared_ptr<Sprite>(new Sprite());
    sp->m_Bitmap = argb;
    sp->m_BitmapId = g_NextRasterId++;
    // A 200-pixel-wide bitmap at ppu 2 is 100 units wide.
    sp->m_Size = {argb->w / ppu, argb->h / ppu};
    return sp;
}

std::shared_ptr<Sprite> Sprite::FromCairo(float width, float height, DrawFn draw, SpriteBorder border) {
    auto sp = std::shared_ptr<Sprite>(new Sprite());
    sp->m_Size = {width, height};
    sp->m_Draw = std::move(draw);
    sp->m_Border = border;
    return sp;
}

std::shared_ptr<Sprite> Sprite::Resizable(DrawFn draw) {
    auto sp = std::shared_ptr<Sprite>(new Sprite());
    sp->m_Draw = std::move(draw);
    sp->m_Resizable = true;
    return sp;
}

Sprite::Raster Sprite::Pixels(int pw, int ph, float ppu) {
    if (m_Bitmap) return {m_Bitmap, m_BitmapId};
    if (!m_Draw) return {};
    pw = std::clamp(pw, 1, 4096);
    ph = std::clamp(ph, 1, 4096);
    if (ppu <= 0) ppu = 1;
    // Resizable art depends on ppu as well as pixels: 300 pixels span 200 units at ppu 1.5 (key
    // 1500) but 150 at ppu 2 (key 2000). Fixed art always spans m_Size, so one key serves every
    // ppu.
    int scaleKey = m_Resizable ? static_cast<int>(ppu * 1000 + 0.5f) : 0;
    ++m_UseClock;
    for (auto& r : m_Rasters)
        if (r.w == pw && r.h == ph && r.scaleKey == scaleKey) {
            r.lastUse = m_UseClock;
            return {r.surface, r.id};
        }
    // Units of the drawing: the design size, or the shown size for resizable art.
    double uw = m_Resizable ? pw / ppu : m_Size.x;
    double uh = m_Resizable ? ph / ppu : m_Size.y;
    SDL_Surface* s = VectorArt::Rasterize(pw, ph, uw, uh, m_Draw);
    // Leaving before the eviction keeps the cached rasters intact, and the next call tries again.
    if (!s) return {};
    if (m_Rasters.size() >= MaxRasters) {
        auto oldest = std::min_element(m_Rasters.begin(), m_Rasters.end(),
                                       [](const CachedRaster& a, const CachedRaster& b) { return a.lastUse < b.lastUse; });
        // This ends the life of a surface an earlier call returned, so callers must not hold one
        // across later calls.
        SDL_FreeSurface(oldest->surface);
        m_Rasters.erase(oldest);
    }
    uint64_t id = g_NextRasterId++;
    m_Rasters.push_back({pw, ph, scaleKey, s, id, m_UseClock});
    return {s, id};
}

}  // namespace Kestrune::Engine
