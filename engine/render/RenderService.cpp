/*
 * Holds the active renderer, starting with a headless one, and has it draw the current runtime
 * once per Render phase.
 */
#include "engine/render/RenderService.h"

#include "engine/input/Input.h"
#include "engine/render/HeadlessRenderer.h"

namespace Kestrune::Engine {

RenderService::RenderService() : m_Renderer(std::make_unique<HeadlessRenderer>()) {}

Renderer& RenderService::SetRenderer(std::unique_ptr<Renderer> renderer) {
    // Null falls back to headless, so OnPhase can dereference m_Renderer unchecked.
    m_Renderer = renderer ? std::move(renderer) : std::make_unique<HeadlessRenderer>();
    Input::Get().SetViewport(m_Renderer->GetViewport());
    return *m_Renderer;
}

void RenderService::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Render) m_Renderer->RenderFrame(Runtime::Current());
}

}  // namespace Kestrune::Engine
