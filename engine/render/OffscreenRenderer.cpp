/*
 * Draws frames with an SDL software renderer whose target is a plain surface, which is why SavePng
 * and PixelAt can read the pixels directly. Construction sets up the SDL core, surface, renderer
 * and painter in that order; when a step fails, m_Error says why, m_Painter stays empty and
 * RenderFrame does nothing.
 */
#include "engine/render/OffscreenRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <string>

#include "engine/render/Painter.h"
#include "engine/render/PngFile.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/SdlContext.h"

namespace Kestrune::Engine {

OffscreenRenderer::OffscreenRenderer(int width, int height) {
    m_Viewport.pixelWidth = std::max(1, width);
    m_Viewport.pixelHeight = std::max(1, height);
    if (!SdlContext::AcquireCore()) {
        m_Error = SdlContext::LastError();
        return;
    }
    m_Surface = SDL_CreateRGBSurfaceWithFormat(0, m_Viewport.pixelWidth, m_Viewport.pixelHeight, 32,
                                               SDL_PIXELFORMAT_ARGB8888);
    if (m_Surface) m_Renderer = SDL_CreateSoftwareRenderer(m_Surface);
    if (!m_Renderer) {
        m_Error = std::string("cannot create the software renderer: ") + SDL_GetError();
        return;
    }
    m_Painter = std::make_unique<Painter>(m_Renderer, true);
    m_Painter->SetStaticLayerCache(true);
}

void OffscreenRenderer::SetStaticLayerCache(bool on) {
    if (m_Painter) m_Painter->SetStaticLayerCache(on);
}

size_t OffscreenRenderer::CachedDrawCount() const { return m_Painter ? m_Painter->CachedDrawCount() : 0; }

OffscreenRenderer::~OffscreenRenderer() {
    // Each object depends on the next one: the painter's textures belong to the renderer, and the
    // renderer draws into the surface, so they go in this order.
    m_Painter.reset();
    if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
    if (m_Surface) SDL_FreeSurface(m_Surface);
    SdlContext::ReleaseCore();
}

void OffscreenRenderer::RenderFrame(Runtime& engine) {
    if (!m_Painter) return;
    SceneDrawer::Draw(engine, *m_Painter, m_Viewport, clearColor, letterboxColor);
    SDL_RenderPresent(m_Renderer);
}

bool OffscreenRenderer::SavePng(const std::filesystem::path& path) {
    if (!m_Surface) {
        m_Error = "no frame to save: " + m_Error;
        return false;
    }
    return PngFile::Write(m_Surface, path, m_Error);
}

// Returns 0 outside the picture or without a surface. Rows are found in bytes through the pitch,
// because SDL may pad them beyond width * 4.
uint32_t OffscreenRenderer::PixelAt(int x, int y) const {
    if (!m_Surface || x < 0 || y < 0 || x >= m_Surface->w || y >= m_Surface->h) return 0;
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(m_Surface->pixels) +
                                                  y * m_Surface->pitch);
    return row[x];
}

}  // namespace Kestrune::Engine
