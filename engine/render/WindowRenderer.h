#pragma once
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace Kestrune::Engine {

class Painter;

struct WindowOptions {
    std::string title = "Kestrune";
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
};

// The game's window: a resizable portrait window (or fullscreen) showing the virtual canvas
// letterboxed. PumpEvents feeds input and reports when the player closed the window.
class WindowRenderer : public Renderer {
public:
    explicit WindowRenderer(const WindowOptions& options);
    ~WindowRenderer() override;

    bool Ok() const { return m_Renderer != nullptr; }
    const std::string& Error() const { return m_Error; }
    // True while the window is open. Handles resize and close; passes input on to Input.
    bool PumpEvents();
    bool CloseRequested() const { return m_CloseRequested; }
    // A page cannot close: its host turns a close into a return to the first screen.
    void KeepOpen() { m_CloseRequested = false; }
    bool VsyncActive() const { return m_Vsync; }
    const std::string& RendererName() const { return m_RendererName; }

    void RenderFrame(Runtime& engine) override;
    Viewport GetViewport() const override { return m_Viewport; }
    SDL_Window* Window() const { return m_Window; }
    const Painter* GetPainter() const { return m_Painter.get(); }
    // Written when the next frame has been drawn, before it is shown.
    bool Capture(const std::filesystem::path& path, std::string& error) override;

private:
    void UpdateViewport();
    void WritePendingCapture();
    std::filesystem::path m_CapturePath;
    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    std::unique_ptr<Painter> m_Painter;
    Viewport m_Viewport;
    std::string m_Error;
    bool m_CloseRequested = false;
    bool m_Vsync = false;
    std::string m_RendererName;
    bool m_VideoAcquired = false;
};

}  // namespace Kestrune::Engine
