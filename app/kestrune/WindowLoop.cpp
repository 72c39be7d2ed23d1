/*
 * Plays the game in an SDL window and gives back a process exit code. Run hands the renderer to
 * RenderService, loads the start scene and lets Play repeat Frame until the window's events or the
 * script end it; shutdown and the script's report follow. Frame steps the engine by measured time,
 * updates the counters that ReportTiming prints at the end, and waits out the rest of its time
 * slot.
 */
#include "WindowLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "ScriptOutcome.h"
#include "engine/core/Time.h"
#include "engine/render/RenderService.h"
#include "game/flow/GameStartup.h"

namespace Kestrune::App {
namespace {
double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }
}  // namespace

bool WindowLoop::DisplayAvailable() {
    // A variable that is set but empty counts as unset and falls through to the platform check.
    if (const char* d = std::getenv("SDL_VIDEODRIVER"); d && *d) {
        std::string v = d;
        return v != "offscreen" && v != "dummy" && v != "evdev";
    }
#if defined(__linux__) && !defined(__ANDROID__)
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
#else
    return true;
#endif
}

int WindowLoop::Run(Engine::Runtime& engine, const GameOptions& options, const std::string& start) {
    Engine::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen;
    auto win = std::make_unique<Engine::WindowRenderer>(wo);
    if (!win->Ok()) {
        std::fprintf(stderr, "kestrune: %s\n", win->Error().c_str());
        return 3;
    }
    // Taken before the move, which leaves `win` null; the loop and the verbose line still need the
    // window.
    auto* window = win.get();
    Engine::RenderService::Get().SetRenderer(std::move(win));
    Engine::Time::SetTargetFrameRate(60);
    engine.LoadScene(start);
    // Null without a script, which both Play and the final return test for.
    Engine::UiScript* player = options.Scripted() ? &Engine::UiScript::Play(options.script) : nullptr;
    if (options.verbose)
        std::fprintf(stderr, "kestrune: window %dx%d, %s renderer, %s, scene \"%s\"\n", options.width, options.height,
                     window->RendererName().c_str(), window->VsyncActive() ? "vsync" : "frame cap", start.c_str());
    WindowLoop loop(engine, options, *window);
    loop.Play(player);
    if (options.verbose) loop.ReportTiming();
    GameShutdown(engine);
    return player ? ScriptOutcome::Report(*player) : 0;
}

void WindowLoop::Play(Engine::UiScript* player) {
    m_Begin = m_Last = Clock::now();
    while (m_Window.PumpEvents() && !(player && player->QuitRequested())) Frame();
    m_End = Clock::now();
}

void WindowLoop::Frame() {
    auto now = Clock::now();
    double dt = Seconds(now - m_Last);
    m_Last = now;
    // dt spans the previous frame, so the first call has nothing to measure and records zero.
    m_Worst = m_Frames > 0 ? std::max(m_Worst, dt) : 0;
    // After a 2 s stall the game advances by 0.1 s only, while m_Worst keeps the full 2 s.
    m_Engine.Step(static_cast<float>(std::min(dt, 0.1)));
    ++m_Frames;
    // The first second draws the art and opens fonts; the rate after it is the one to hold.
    if (!m_SteadyStart && Seconds(now - m_Begin) >= 1.0) m_SteadyStart = now;
    // The frame that sets the mark counts too, since the mark is that frame's own start.
    if (m_SteadyStart) ++m_SteadyFrames;
    PushCloseWhenDue();
    HoldFrameRate(now);
}

void WindowLoop::PushCloseWhenDue() {
    // A negative closeAfter turns the request off, and the flag limits it to one event per run.
    if (m_Options.closeAfter < 0 || m_ClosePushed || Seconds(Clock::now() - m_Begin) < m_Options.closeAfter) return;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(m_Window.Window());
    SDL_PushEvent(&e);
    m_ClosePushed = true;
    m_ClosePushedAt = Clock::now();
}

// Frame cap: vsync may be absent (virtual displays) or faster than the target.
void WindowLoop::HoldFrameRate(Clock::time_point frameStart) {
    // The floor of 1 keeps a zero or negative target out of the division below.
    int fps = std::max(1, Engine::Time::TargetFrameRate());
    auto due = frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    // A sleep may overrun, so it ends 1 ms early and the loop spins through the remainder. At 60
    // fps that means sleeping until about 15.7 ms and spinning until 16.7 ms; a frame already past
    // that passes straight through.
    auto sleepUntil = due - std::chrono::milliseconds(1);
    if (Clock::now() < sleepUntil) std::this_thread::sleep_until(sleepUntil);
    while (Clock::now() < due) {
    }
}

void WindowLoop::ReportTiming() const {
    double seconds = Seconds(m_End - m_Begin);
    // Stays 0 when the run ends before the one-second mark, and the steady rate then prints as 0.0
    // instead of dividing by zero.
    double steadySeconds = m_SteadyStart ? Seconds(m_End - *m_SteadyStart) : 0;
    std::fprintf(stderr,
                 "kestrune: closed after %ld frames in %.2f s (%.1f fps, %.1f fps after the first second, slowest "
                 "frame %.1f ms)\n",
                 m_Frames, seconds, seconds > 0 ? m_Frames / seconds : 0.0,
                 steadySeconds > 0 ? m_SteadyFrames / steadySeconds : 0.0, m_Worst * 1000);
    if (m_ClosePushed)
        std::fprintf(stderr, "kestrune: the window closed %.3f s after its close request\n",
                     Seconds(m_End - m_ClosePushedAt));
}

}  // namespace Kestrune::App
