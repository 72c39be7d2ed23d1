#pragma once
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace Kestrune::Engine {

// Owns the engine's renderer and calls it in the Render phase of every frame. Headless until a
// window or offscreen renderer is set.
class RenderService : public EngineService {
public:
    RenderService();
    static RenderService& Get() { return Runtime::Current().Service<RenderService>(); }

    // Replaces the renderer (and tells the input layer the new screen geometry).
    Renderer& SetRenderer(std::unique_ptr<Renderer> renderer);
    Renderer& GetRenderer() { return *m_Renderer; }
    template <typename T>
    T* As() {
        return dynamic_cast<T*>(m_Renderer.get());
    }
    void OnPhase(FramePhase phase) override;

private:
    std::unique_ptr<Renderer> m_Renderer;
};

}  // namespace Kestrune::Engine
