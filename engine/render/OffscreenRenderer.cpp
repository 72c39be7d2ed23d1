#include "engine/render/OffscreenRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <string>

#include "engine/render/Painter.h"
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
}

OffscreenRenderer::~OffscreenRenderer() {
    m_Painter.reset();
    if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
    if (m_Surface) SDL_FreeSurface(m_Surface);
    SdlContext::ReleaseCore();
}

void OffscreenRenderer::RenderFrame(Engine& engine) {
    if (!m_Painter) return;
    SceneDrawer::Draw(engine, *m_Painter, m_Viewport, clearColor, letterboxColor);
    SDL_RenderPresent(m_Renderer);
}

bool OffscreenRenderer::SavePng(const std::filesystem::path& path) {
    if (!m_Surface) {
        m_Error = "no frame to save: " + m_Error;
        return false;
    }
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // The screen has no transparency: write it opaque.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(m_Surface, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) {
        m_Error = SDL_GetError();
        return false;
    }
    // Written next to its place and renamed over it: a reader (or a second build writing the
    // same review picture) never sees half a file.
    static std::atomic<unsigned> s_Serial{0};
    std::filesystem::path part = path;
    part += ".part-" + std::to_string(SDL_GetPerformanceCounter()) + "-" + std::to_string(s_Serial++);
    int rc = IMG_SavePNG(rgb, part.string().c_str());
    SDL_FreeSurface(rgb);
    if (rc != 0) {
        m_Error = "cannot write " + path.string() + ": " + IMG_GetError();
        std::filesystem::remove(part, ec);
        return false;
    }
    std::filesystem::rename(part, path, ec);
    if (ec) {
        m_Error = "cannot write " + path.string() + ": " + ec.message();
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

uint32_t OffscreenRenderer::PixelAt(int x, int y) const {
    if (!m_Surface || x < 0 || y < 0 || x >= m_Surface->w || y >= m_Surface->h) return 0;
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(m_Surface->pixels) +
                                                  y * m_Surface->pitch);
    return row[x];
}

}  // namespace Kestrune::Engine
