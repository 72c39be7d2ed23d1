#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace Kestrune::Engine {

class Painter;

// Renders into a memory surface with SDL's software renderer: no display, no window system.
// SavePng writes the last frame.
class OffscreenRenderer : public Renderer {
public:
    OffscreenRenderer(int width = 540, int height = 960);
    ~OffscreenRenderer() override;

    bool Ok() const { return m_Renderer != nullptr; }
    const std::string& Error() const { return m_Error; }
    void RenderFrame(Runtime& engine) override;
    Viewport GetViewport() const override { return m_Viewport; }

    // Writes the last rendered frame; false with Error() set when it cannot.
    bool SavePng(const std::filesystem::path& path);
    bool Capture(const std::filesystem::path& path, std::string& error) override {
        const bool ok = SavePng(path);
        if (!ok) error = m_Error;
        return ok;
    }
    SDL_Surface* Surface() const { return m_Surface; }
    // ARGB of one pixel of the last frame (x, y in pixels from the top-left).
    uint32_t PixelAt(int x, int y) const;
    // The painter's static layer cache (on by default); the pictures are the same either way.
    void SetStaticLayerCache(bool on);
    size_t CachedDrawCount() const;

private:
    Viewport m_Viewport;
    SDL_Surface* m_Surface = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    std::unique_ptr<Painter> m_Painter;
    std::string m_Error;
};

}  // namespace Kestrune::Engine
