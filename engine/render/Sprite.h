#pragma once
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace Kestrune::Engine {

// 9-slice borders in sprite units, measured inward from each edge.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool IsZero() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

// A picture to draw: a bitmap (PNG file, surface) or vector art drawn with cairo at load time.
// Vector sprites are rasterised for the pixel size they are shown at, so they stay crisp at any
// window size. Sizes are in canvas units; a bitmap covers one unit per pixel unless told otherwise.
//
// Cairo draw functions receive a context scaled so that (0,0) is the sprite's top-left corner and
// (width, height) its bottom-right, in units (cairo's own y-down convention, like any image).
class Sprite {
public:
    using DrawFn = std::function<void(cairo_t* cr, double width, double height)>;

    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // A PNG (or any SDL_image format). Null with a reason in `error` when it cannot be read.
    static std::shared_ptr<Sprite> FromFile(const std::filesystem::path& path, std::string* error = nullptr,
                                            float pixelsPerUnit = 1);
    // Takes ownership of the surface (converted to 32-bit ARGB).
    static std::shared_ptr<Sprite> FromSurface(SDL_Surface* surface, float pixelsPerUnit = 1);
    // Vector art of a fixed design size; stretched when shown at another size.
    static std::shared_ptr<Sprite> FromCairo(float width, float height, DrawFn draw, SpriteBorder border = {});
    // Vector art redrawn for every size it is shown at (panels, buttons, bars): no stretching, ever.
    static std::shared_ptr<Sprite> Resizable(DrawFn draw);

    uint64_t Uid() const { return m_Uid; }
    bool IsVector() const { return static_cast<bool>(m_Draw); }
    bool IsResizable() const { return m_Resizable; }
    // Design size in units (zero for resizable sprites).
    Vec2 Size() const { return m_Size; }
    const SpriteBorder& Border() const { return m_Border; }
    void SetBorder(SpriteBorder b) { m_Border = b; }

    // Pixels to show the sprite at `pixelWidth` x `pixelHeight` with `pixelsPerUnit`. Bitmaps
    // ignore the request; vector art is drawn at that size and kept for reuse. The sprite owns
    // the surface; `id` names this raster for texture caches (never reused).
    struct Raster {
        SDL_Surface* surface = nullptr;
        uint64_t id = 0;
    };
    Raster Pixels(int pixelWidth, int pixelHeight, float pixelsPerUnit);

private:
    Sprite();
    struct CachedRaster {
        int w = 0, h = 0, scaleKey = 0;
        SDL_Surface* surface = nullptr;
        uint64_t id = 0;
        uint64_t lastUse = 0;
    };

    uint64_t m_Uid;
    Vec2 m_Size{};
    SpriteBorder m_Border{};
    DrawFn m_Draw;
    bool m_Resizable = false;
    SDL_Surface* m_Bitmap = nullptr;
    uint64_t m_BitmapId = 0;
    std::vector<CachedRaster> m_Rasters;
    uint64_t m_UseClock = 0;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace Kestrune::Engine
