/*
 * Runs the game without a window, at fixed steps, and returns the process's exit code. Run
 * installs an offscreen renderer, loads the scene and then plays a script, lists the tappables or
 * saves a picture. A script takes precedence over the other two, and the list over the picture.
 */
#include "OffscreenRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "ScriptOutcome.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/ui/EventSystem.h"
#include "game/flow/GameStartup.h"

namespace Kestrune::App {
namespace {
// Game time advances by this much per frame whatever the real speed, so a given time is the same
// number of frames on every machine.
constexpr float Step = 1.0f / 60.0f;
}  // namespace

int OffscreenRun::Run(Engine::Runtime& engine, const GameOptions& options, const std::string& start) {
    auto off = std::make_unique<Engine::OffscreenRenderer>(options.width, options.height);
    if (!off->Ok()) {
        std::fprintf(stderr, "kestrune: %s\n", off->Error().c_str());
        return 1;
    }
    // Ownership moves to RenderService on the next line; this pointer is kept for saving the
    // picture.
    auto* offscreen = off.get();
    Engine::RenderService::Get().SetRenderer(std::move(off));
    engine.LoadScene(start);
    if (options.Scripted()) return RunScript(engine, options);
    // Rounded because the float step is slightly over 1/60: one second gives 59.999997, which
    // truncation would make 59 frames. With --after 0 one frame still runs.
    long frames = std::max(1L, std::lround(options.after / Step));
    for (long i = 0; i < frames; ++i) engine.Step(Step);
    if (options.listUi) {
        ListTappables();
        GameShutdown(engine);
        return 0;
    }
    if (!offscreen->SavePng(options.screenshot)) {
        std::fprintf(stderr, "kestrune: %s\n", offscreen->Error().c_str());
        return 1;
    }
    if (options.verbose)
        std::fprintf(stderr, "kestrune: wrote %s (%dx%d, %ld frames)\n", options.screenshot.c_str(), options.width,
                     options.height, frames);
    GameShutdown(engine);
    return 0;
}

int OffscreenRun::RunScript(Engine::Runtime& engine, const GameOptions& options) {
    auto& player = Engine::UiScript::Play(options.script);
    // A script without "quit" ends a second after its last step.
    const double end = (options.script.empty() ? 0.0 : options.script.back().at) + 1.0;
    // Time comes from the frame number, so rounding errors do not add up. A last step at 2.5 ends
    // the run at 3.5, after 210 frames; an hour of game time is the limit.
    for (long i = 0; !player.QuitRequested() && i * Step < std::min(end, 3600.0); ++i) engine.Step(Step);
    GameShutdown(engine);
    return ScriptOutcome::Report(player);
}

void OffscreenRun::ListTappables() {
    for (const auto& t : Engine::EventSystem::Get().Tappables())
        std::printf("%s\t%s\t%.0f\t%.0f\t%.0f\t%.0f\n", t.handler->GetGameObject().Name().c_str(),
                    Engine::ObjectPath(t.handler->GetGameObject()).c_str(), t.tapPoint.x, t.tapPoint.y,
                    t.bounds.width, t.bounds.height);
}

}  // namespace Kestrune::App
