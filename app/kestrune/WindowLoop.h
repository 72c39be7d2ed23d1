#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "GameOptions.h"
#include "engine/core/Runtime.h"
#include "engine/render/WindowRenderer.h"
#include "engine/ui/UiScript.h"

namespace Kestrune::App {

// The game in its window: a frame per display refresh, held to the target rate, until the window
// closes or a script quits.
class WindowLoop {
public:
    // A display exists when a window system is named; SDL's offscreen and dummy drivers are none.
    static bool DisplayAvailable();
    // Opens the window, loads `start`, plays, and shuts the game down; returns the exit code.
    static int Run(Engine::Runtime& engine, const GameOptions& options, const std::string& start);

private:
    using Clock = std::chrono::steady_clock;

    WindowLoop(Engine::Runtime& engine, const GameOptions& options, Engine::WindowRenderer& window)
        : m_Engine(engine), m_Options(options), m_Window(window) {}
    void Play(Engine::UiScript* player);
    void Frame();
    // The same event the window manager's close button produces, once --close-after has passed.
    void PushCloseWhenDue();
    static void HoldFrameRate(Clock::time_point frameStart);
    void ReportTiming() const;

    Engine::Runtime& m_Engine;
    const GameOptions& m_Options;
    Engine::WindowRenderer& m_Window;
    Clock::time_point m_Begin, m_Last, m_End;
    long m_Frames = 0, m_SteadyFrames = 0;
    std::optional<Clock::time_point> m_SteadyStart;
    double m_Worst = 0;
    bool m_ClosePushed = false;
    Clock::time_point m_ClosePushedAt{};
};

}  // namespace Kestrune::App
