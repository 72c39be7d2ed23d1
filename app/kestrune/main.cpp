// kestrune: the game. Opens the portrait window (or renders one frame offscreen with
// --screenshot) and runs the scenes.
#include <SDL.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>
#include <optional>
#include <string>
#include <thread>

#include "game/flow/GameStartup.h"
#include "server/LocalBackend.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Runtime.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiScript.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/render/WindowRenderer.h"
#include "engine/core/Application.h"
#include "game/common/Enums.h"
#include "platform/AssetFolder.h"
#include "game/services/ads/AdsManager.h"
#include "platform/AdNetwork.h"
#include "game/match/GameManager.h"
#include "game/navigation/SceneNames.h"
#include "game/flow/SceneRegistry.h"
#include "game/sim/GameTrace.h"
#include "game/session/Session.h"

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "kestrune";
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/kestrune";
    return "kestrune-data";
}

bool ParseSize(const std::string& s, int& w, int& h) {
    auto x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    try {
        size_t a = 0, b = 0;
        w = std::stoi(s.substr(0, x), &a);
        h = std::stoi(s.substr(x + 1), &b);
        return a == x && b == s.size() - x - 1 && w >= 90 && h >= 160 && w <= 8192 && h <= 8192;
    } catch (...) {
        return false;
    }
}

// A display exists when a window system is named; SDL's offscreen and dummy drivers are none.
bool DisplayAvailable() {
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

// The match a --scene game starts with, until the menus set it up.
struct MatchFlags {
    std::string type, mode, color;
    int players = 0;
};

std::string ApplyMatchFlags(const MatchFlags& f) {
    using namespace Kestrune;
    if (!f.type.empty()) {
        auto t = Enums::ParseGameType(f.type);
        if (!t) return "--type wants local or withbot, got \"" + f.type + "\"";
        GameManager::SetGameType(*t);
    }
    if (!f.mode.empty()) {
        auto m = Enums::ParseGameMode(f.mode);
        if (!m) return "--mode wants classic or battle, got \"" + f.mode + "\"";
        GameManager::SetGameMode(*m);
    }
    if (!f.color.empty()) {
        auto c = Enums::ParsePlayerColor(f.color);
        if (!c) return "--color wants blue, red, green or yellow, got \"" + f.color + "\"";
        GameManager::SetPlayerColor(*c);
    }
    if (f.players != 0) {
        if (f.players < 2 || f.players > 4) return "--players wants 2, 3 or 4";
        GameManager::SetPlayerCount(static_cast<Enums::PlayersCount>(f.players));
    }
    return {};
}

// The steps a script could not carry out, on stderr; non-zero when there were any.
int ReportScript(const Kestrune::Engine::UiScript& player) {
    for (const auto& e : player.Errors()) std::fprintf(stderr, "kestrune: script %s\n", e.c_str());
    return player.Errors().empty() ? 0 : 5;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Kestrune: a Ludo game. Opens the game window; --screenshot renders offscreen instead."};
    std::string dataDir, size = "540x960", scene, screenshot;
    uint64_t seed = 0;
    double after = 1.0, closeAfter = -1;
    bool fullscreen = false, verbose = false, offline = false, noAds = false;
    app.add_option("--data-dir", dataDir, "Folder of the player's data (default: XDG data folder)");
    app.add_option("--size", size, "Window or screenshot size in pixels, WxH")->capture_default_str();
    app.add_flag("--fullscreen", fullscreen, "Fill the screen");
    app.add_option("--scene", scene, "Start at this scene (development), e.g. gallery or \"3. Start\"");
    auto* seedOpt = app.add_option("--seed", seed, "Seed of the game's random source (default: from the clock)");
    auto* shotOpt = app.add_option("--screenshot", screenshot, "Render offscreen, write this PNG and exit");
    app.add_option("--after", after, "Game seconds to run before the screenshot (or --list-ui)")->capture_default_str();
    std::string scriptPath;
    bool offscreen = false, listUi = false;
    app.add_option("--script", scriptPath,
                   "Play these steps against the game (lines: at SECONDS tap NAME | tap X Y | shot FILE.png | quit)");
    app.add_flag("--offscreen", offscreen, "With --script: play offscreen, at fixed steps, instead of in the window");
    app.add_flag("--list-ui", listUi,
                 "Print what can be tapped (name, path, tap point and size in canvas units) once the scene is up, and exit");
    app.add_flag("--verbose", verbose, "Report start-up and frame timing on stderr");
    app.add_flag("--offline", offline, "Do not start or reach the game backend");
    app.add_flag("--no-ads", noAds, "Make every advertisement unavailable");
    std::string backendUrl, titleId;
    app.add_option("--backend", backendUrl, "Game backend address (default: start our own on loopback)");
    app.add_option("--title-id", titleId, "Title id at that backend (default: the build's)");
    MatchFlags match;
    app.add_option("--type", match.type, "Match against bots or pass-and-play: withbot | local")->group("Match (with --scene game)");
    app.add_option("--mode", match.mode, "classic | battle")->group("Match (with --scene game)");
    app.add_option("--players", match.players, "Seats: 2 | 3 | 4")->group("Match (with --scene game)");
    app.add_option("--color", match.color, "Your colour: blue | red | green | yellow")->group("Match (with --scene game)");
    std::string tracePath;
    app.add_option("--trace", tracePath, "Write what the game shows and does here, one JSON object per line (tools, tests)");
    app.add_option("--close-after", closeAfter, "Close the window after this many seconds, as its close button does")
        ->group("");  // for the window test
    bool listScenes = false;
    app.add_flag("--list-scenes", listScenes, "Print the scenes --scene takes (short name, engine name) and exit");
    CLI11_PARSE(app, argc, argv);
    if (listScenes) {
        for (const auto& e : Kestrune::SceneNames::All) std::printf("%s\t%s\n", e.shortName, e.name);
        return 0;
    }

    int width = 0, height = 0;
    if (!ParseSize(size, width, height)) {
        std::fprintf(stderr, "kestrune: --size wants WxH in pixels (at least 90x160), got \"%s\"\n", size.c_str());
        return 2;
    }
    if (after < 0 || after > 3600) {
        std::fprintf(stderr, "kestrune: --after wants 0 to 3600 seconds\n");
        return 2;
    }
    if (!shotOpt->count() && !listUi && after != 1.0) {
        std::fprintf(stderr, "kestrune: --after goes with --screenshot or --list-ui\n");
        return 2;
    }
    std::vector<Kestrune::Engine::UiScript::Step> script;
    if (!scriptPath.empty()) {
        std::ifstream in(scriptPath, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in) {
            std::fprintf(stderr, "kestrune: cannot read the script %s\n", scriptPath.c_str());
            return 2;
        }
        try {
            script = Kestrune::Engine::UiScript::Parse(text.str());
        } catch (const std::invalid_argument& e) {
            std::fprintf(stderr, "kestrune: %s: %s\n", scriptPath.c_str(), e.what());
            return 2;
        }
    }
    const bool scripted = !scriptPath.empty();
    // Offscreen: a picture, a scripted run without a window, or the list of tappables.
    bool shot = !screenshot.empty() || listUi || (scripted && offscreen);
    if (!shot && !DisplayAvailable()) {
        std::fprintf(stderr, "kestrune: no display to open a window on (set DISPLAY, or use --screenshot FILE)\n");
        return 3;
    }
    if (std::string p = Kestrune::Engine::FontLibrary::Problem(); !p.empty()) {
        std::fprintf(stderr, "kestrune: %s\n", p.c_str());
        return 4;
    }
    if (std::string p = Kestrune::Platform::AssetFolder::Problem(); !p.empty()) {
        std::fprintf(stderr, "kestrune: %s\n", p.c_str());
        return 4;
    }
    if (verbose)
        std::fprintf(stderr, "kestrune: assets from %s\n", Kestrune::Platform::AssetFolder::Root().c_str());

    Kestrune::Engine::EngineOptions eo;
    eo.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    eo.seed = seed;
    eo.seeded = seedOpt->count() > 0 || shot;  // screenshots are reproducible
    // The running game's state; it outlives the engine.
    Kestrune::Session session;
    Kestrune::Engine::Runtime engine(eo);
    // Only the window plays sound; an offscreen picture stays away from the sound device.
    Kestrune::Engine::AudioService::UseDevice(!shot);
    Kestrune::RegisterGameScenes(engine);

    if (std::string err = ApplyMatchFlags(match); !err.empty()) {
        std::fprintf(stderr, "kestrune: %s\n", err.c_str());
        return 2;
    }
    std::string start = scene.empty() ? Kestrune::FirstSceneName : Kestrune::SceneNames::Resolve(scene);
    if (!engine.HasScene(start)) {
        std::fprintf(stderr, "kestrune: no scene named \"%s\"\n", start.c_str());
        return 2;
    }

    if (noAds) Kestrune::Platform::AdNetwork::SetAvailable(false);
    auto pauseAds = Kestrune::Engine::Application::OnPause.Subscribe(
        [](bool paused) { Kestrune::Ads::AdsManager::OnApplicationPause(paused); });
    Kestrune::StartupOptions so{eo.dataDir, offline, verbose, shot, backendUrl, titleId, [](const std::filesystem::path& dir) {
                                    return std::make_unique<Kestrune::PlayFab::HostedBy<Kestrune::Server::LocalBackend>>(dir);
                                }};
    if (std::string err = Kestrune::GameStartup(engine, so); !err.empty()) {
        std::fprintf(stderr, "kestrune: %s\n", err.c_str());
        return 1;
    }

    if (!tracePath.empty() && !Kestrune::GameTrace::Start(tracePath)) {
        std::fprintf(stderr, "kestrune: cannot write the trace to %s\n", tracePath.c_str());
        return 1;
    }

    auto& render = Kestrune::Engine::RenderService::Get();
    if (shot) {
        auto off = std::make_unique<Kestrune::Engine::OffscreenRenderer>(width, height);
        if (!off->Ok()) {
            std::fprintf(stderr, "kestrune: %s\n", off->Error().c_str());
            return 1;
        }
        auto* offscreen = off.get();
        render.SetRenderer(std::move(off));
        engine.LoadScene(start);
        // Fixed steps, so the same seed and time give the same picture.
        const float step = 1.0f / 60.0f;
        if (scripted) {
            auto& player = Kestrune::Engine::UiScript::Play(script);
            // A script without "quit" ends a second after its last step.
            const double end = (script.empty() ? 0.0 : script.back().at) + 1.0;
            for (long i = 0; !player.QuitRequested() && i * step < std::min(end, 3600.0); ++i) engine.Step(step);
            Kestrune::GameShutdown(engine);
            return ReportScript(player);
        }
        long frames = std::max(1L, std::lround(after / step));
        for (long i = 0; i < frames; ++i) engine.Step(step);
        if (listUi) {
            for (const auto& t : Kestrune::Engine::EventSystem::Get().Tappables())
                std::printf("%s\t%s\t%.0f\t%.0f\t%.0f\t%.0f\n", t.handler->GetGameObject().Name().c_str(),
                            Kestrune::Engine::ObjectPath(t.handler->GetGameObject()).c_str(), t.tapPoint.x, t.tapPoint.y, t.bounds.width,
                            t.bounds.height);
            Kestrune::GameShutdown(engine);
            return 0;
        }
        if (!offscreen->SavePng(screenshot)) {
            std::fprintf(stderr, "kestrune: %s\n", offscreen->Error().c_str());
            return 1;
        }
        if (verbose) std::fprintf(stderr, "kestrune: wrote %s (%dx%d, %ld frames)\n", screenshot.c_str(), width, height, frames);
        Kestrune::GameShutdown(engine);
        return 0;
    }

    Kestrune::Engine::WindowOptions wo;
    wo.width = width;
    wo.height = height;
    wo.fullscreen = fullscreen;
    auto win = std::make_unique<Kestrune::Engine::WindowRenderer>(wo);
    if (!win->Ok()) {
        std::fprintf(stderr, "kestrune: %s\n", win->Error().c_str());
        return 3;
    }
    auto* window = win.get();
    render.SetRenderer(std::move(win));
    Kestrune::Engine::Time::SetTargetFrameRate(60);
    engine.LoadScene(start);
    Kestrune::Engine::UiScript* player = scripted ? &Kestrune::Engine::UiScript::Play(script) : nullptr;
    if (verbose)
        std::fprintf(stderr, "kestrune: window %dx%d, %s renderer, %s, scene \"%s\"\n", width, height,
                     window->RendererName().c_str(), window->VsyncActive() ? "vsync" : "frame cap", start.c_str());

    auto begin = Clock::now(), last = begin;
    long frames = 0, steadyFrames = 0;
    std::optional<Clock::time_point> steadyStart;
    double worst = 0;
    bool closePushed = false;
    Clock::time_point closePushedAt{};
    while (window->PumpEvents() && !(player && player->QuitRequested())) {
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        worst = frames > 0 ? std::max(worst, dt) : 0;
        engine.Step(static_cast<float>(std::min(dt, 0.1)));
        ++frames;
        // The first second draws the art and opens fonts; the rate after it is the one to hold.
        if (!steadyStart && std::chrono::duration<double>(now - begin).count() >= 1.0) steadyStart = now;
        if (steadyStart) ++steadyFrames;
        if (closeAfter >= 0 && !closePushed && std::chrono::duration<double>(Clock::now() - begin).count() >= closeAfter) {
            // The same event the window manager's close button produces.
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            e.window.windowID = SDL_GetWindowID(window->Window());
            SDL_PushEvent(&e);
            closePushed = true;
            closePushedAt = Clock::now();
        }
        // Frame cap: vsync may be absent (virtual displays) or faster than the target.
        int fps = std::max(1, Kestrune::Engine::Time::TargetFrameRate());
        auto due = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        auto sleepUntil = due - std::chrono::milliseconds(1);
        if (Clock::now() < sleepUntil) std::this_thread::sleep_until(sleepUntil);
        while (Clock::now() < due) {
        }
    }
    auto end = Clock::now();
    double seconds = std::chrono::duration<double>(end - begin).count();
    double steadySeconds = steadyStart ? std::chrono::duration<double>(end - *steadyStart).count() : 0;
    if (verbose)
        std::fprintf(stderr, "kestrune: closed after %ld frames in %.2f s (%.1f fps, %.1f fps after the first second, slowest frame %.1f ms)\n",
                     frames, seconds, seconds > 0 ? frames / seconds : 0.0,
                     steadySeconds > 0 ? steadyFrames / steadySeconds : 0.0, worst * 1000);
    if (verbose && closePushed)
        std::fprintf(stderr, "kestrune: the window closed %.3f s after its close request\n",
                     std::chrono::duration<double>(end - closePushedAt).count());
    Kestrune::GameShutdown(engine);
    return player ? ReportScript(*player) : 0;
}
