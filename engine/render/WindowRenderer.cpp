/*
 * Opens an SDL window with a renderer, passes its events on to the game and draws frames into it.
 * The constructor stops at the first step that fails, leaving the reason in m_Error. After that
 * the owner alternates PumpEvents, which keeps the close flag and the viewport current, with
 * RenderFrame, which draws through the Painter using that viewport. A picture asked for with
 * Capture waits in m_CapturePath until the next RenderFrame.
 */
#include "engine/render/WindowRenderer.h"

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Painter.h"
#include "engine/render/PngFile.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/SdlContext.h"

namespace Kestrune::Engine {

WindowRenderer::WindowRenderer(const WindowOptions& o) {
    if (!SdlContext::AcquireVideo()) {
        m_Error = "cannot open a display: " + SdlContext::LastError();
        return;
    }
    // Noted at once, so that the destructor releases the video system even when a later step
    // fails.
    m_VideoAcquired = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_Window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!m_Window) {
        m_Error = std::string("cannot create the window: ") + SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(m_Window, 180, 320);
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    m_Renderer = SDL_CreateRenderer(m_Window, -1, rflags);
    // Without an accelerated renderer the game still runs on SDL's software one; only if both fail
    // is the window reported as unusable.
    if (!m_Renderer) m_Renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_Renderer) {
        m_Error = std::string("cannot create a renderer: ") + SDL_GetError();
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m_Renderer, &info);
    // Vsync is a request that the driver may not grant, and the software fallback does not ask for
    // it, so the renderer's actual flags are read back.
    m_Vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    m_RendererName = info.name ? info.name : "unknown";
    m_Painter = std::make_unique<Painter>(m_Renderer, (info.flags & SDL_RENDERER_SOFTWARE) != 0);
    m_Painter->SetStaticLayerCache(true);
    UpdateViewport();
}

WindowRenderer::~WindowRenderer() {
    // The Painter works with the renderer, and the renderer belongs to the window, so they go in
    // the reverse order of their creation.
    m_Painter.reset();
    if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
    if (m_Window) SDL_DestroyWindow(m_Window);
    if (m_VideoAcquired) SdlContext::ReleaseVideo();
}

void WindowRenderer::UpdateViewport() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_Renderer, &w, &h);
    // A size of 0 would make the viewport's scale 0, and ScreenToCanvas divides by that scale.
    m_Viewport.pixelWidth = std::max(1, w);
    m_Viewport.pixelHeight = std::max(1, h);
    if (Runtime::HasCurrent()) Input::Get().SetViewport(m_Viewport);
}

bool WindowRenderer::PumpEvents() {
    if (!m_Window) return false;
    SDL_Event e;
    // The whole queue is drained even after a close request; the request shows in the return value
    // and stays set for later calls.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: m_CloseRequested = true; break;
            case SDL_APP_WILLENTERBACKGROUND: Application::OnPause.Raise(true); break;
            case SDL_APP_DIDENTERFOREGROUND: Application::OnPause.Raise(false); break;
            // A GPU renderer may lose its textures (a driver reset, a phone's app going away
            // and back): the next frame makes again what it needs.
            case SDL_RENDER_TARGETS_RESET:
                if (m_Painter) m_Painter->TargetsLost();
                break;
            case SDL_RENDER_DEVICE_RESET:
                if (m_Painter) m_Painter->DeviceLost();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) m_CloseRequested = true;
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) Application::OnPause.Raise(true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) Application::OnPause.Raise(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::OnFocus.Raise(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::OnFocus.Raise(false);
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                    UpdateViewport();
                break;
            default:
                if (Runtime::HasCurrent()) {
                    // Mouse coordinates are in window points; the renderer may have more pixels.
                    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION) {
                        int ww = 1, wh = 1;
                        SDL_GetWindowSize(m_Window, &ww, &wh);
                        // A window 540 points wide with 1080 pixels of output gives sx = 2, so a
                        // click at x = 100 reaches Input as 200, in the same pixels the viewport
                        // is measured in.
                        float sx = float(m_Viewport.pixelWidth) / std::max(1, ww);
                        float sy = float(m_Viewport.pixelHeight) / std::max(1, wh);
                        if (e.type == SDL_MOUSEMOTION) {
                            e.motion.x = static_cast<Sint32>(e.motion.x * sx);
                            e.motion.y = static_cast<Sint32>(e.motion.y * sy);
                        } else {
                            e.button.x = static_cast<Sint32>(e.button.x * sx);
                            e.button.y = static_cast<Sint32>(e.button.y * sy);
                        }
                    }
                    // Runs for events without a case of their own, and after the scaling above,
                    // since the event itself was changed in place.
                    Input::Get().HandleSdlEvent(e);
                }
        }
    }
    return !m_CloseRequested;
}

void WindowRenderer::RenderFrame(Runtime& engine) {
    if (!m_Painter) return;
    SceneDrawer::Draw(engine, *m_Painter, m_Viewport, clearColor, letterboxColor);
    // The back buffer is only defined until it is shown.
    if (!m_CapturePath.empty()) WritePendingCapture();
    SDL_RenderPresent(m_Renderer);
}

// Success only means that the request was noted. The file is written during the next RenderFrame,
// and a failure there goes to the log, not to `error`. A second request before that frame replaces
// the first.
bool WindowRenderer::Capture(const std::filesystem::path& path, std::string& error) {
    if (!m_Renderer) {
        error = "no window";
        return false;
    }
    m_CapturePath = path;
    return true;
}

void WindowRenderer::WritePendingCapture() {
    const std::filesystem::path path = std::move(m_CapturePath);
    // A moved-from path has no guaranteed value; clearing it makes sure that the next frame does
    // not take the picture again.
    m_CapturePath.clear();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, m_Viewport.pixelWidth, m_Viewport.pixelHeight, 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    std::string error;
    // Reads the size the viewport last recorded, in the same pixel format as the surface. When the
    // surface could not be created, the read is skipped and SDL's error is reported instead.
    if (s && SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0)
        PngFile::Write(s, path, error);
    else
        error = SDL_GetError();
    if (s) SDL_FreeSurface(s);
    if (!error.empty()) SDL_Log("kestrune: the picture %s was not written: %s", path.string().c_str(), error.c_str());
}

}  // namespace Kestrune::Engine
