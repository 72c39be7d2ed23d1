// kestrune: the game. Opens the portrait window (or renders offscreen with --screenshot) and runs
// the scenes.
#include <cstdio>
#include <memory>
#include <string>

#include "GameOptions.h"
#include "OffscreenRun.h"
#include "WindowLoop.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/render/FontLibrary.h"
#include "game/flow/FpsOverlay.h"
#include "game/flow/GameStartup.h"
#include "game/navigation/SceneNames.h"
#include "game/flow/SceneRegistry.h"
#include "platform/AssetFolder.h"
#include "game/sim/GameTrace.h"
#include "game/services/ads/AdsManager.h"
#include "game/session/Session.h"
#include "platform/AdNetwork.h"
#include "server/LocalBackend.h"

namespace {

using namespace Kestrune;

// Hands the code back so that a check can report and leave in one return. Here 1 means startup or
// the trace failed, 2 a refused match option or scene name, 3 no display, and 4 a font or asset
// problem.
int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "kestrune: %s\n", message.c_str());
    return code;
}

// What the run needs from this machine before anything starts; the exit code when it is missing.
int CheckSurroundings(const App::GameOptions& options) {
    // Offscreen runs skip only this test; fonts and assets are needed either way.
    if (!options.Offscreen() && !App::WindowLoop::DisplayAvailable())
        return Fail(3, "no display to open a window on (set DISPLAY, or use --screenshot FILE)");
    if (std::string p = Engine::FontLibrary::Problem(); !p.empty()) return Fail(4, p);
    if (std::string p = Platform::AssetFolder::Problem(); !p.empty()) return Fail(4, p);
    if (options.verbose) std::fprintf(stderr, "kestrune: assets from %s\n", Platform::AssetFolder::Root().c_str());
    return 0;
}

// The values are matched by position, so their order has to follow the fields of StartupOptions.
// The lambda builds a local backend for a folder only when it is called.
StartupOptions Startup(const App::GameOptions& options) {
    return {options.dataDir,
            options.offline,
            options.verbose,
            options.Offscreen(),
            options.backendUrl,
            options.titleId,
            [](const std::filesystem::path& dir) { return std::make_unique<PlayFab::HostedBy<Server::LocalBackend>>(dir); },
            options.onlineUrl};
}

}  // namespace

int main(int argc, char** argv) {
    App::GameOptions options;
    // This tests whether a code is present, not its value, so a present 0 also ends the program.
    // The next check differs: there 0 means carry on.
    if (auto code = options.Read(argc, argv)) return *code;
    if (int code = CheckSurroundings(options)) return code;
    const bool offscreen = options.Offscreen();

    Engine::EngineOptions eo;
    eo.dataDir = options.dataDir;
    eo.seed = options.seed;
    eo.seeded = options.seedGiven || offscreen;  // screenshots are reproducible
    // The running game's state; it outlives the engine.
    Session session;
    // Locals are destroyed in reverse order, so declaring the engine before `session` would end
    // the state first.
    Engine::Runtime engine(eo);
    // Only the window plays sound; an offscreen picture stays away from the sound device.
    Engine::AudioService::UseDevice(!offscreen);
    // Has to come before the HasScene test below, which would otherwise not find the game's
    // scenes.
    RegisterGameScenes(engine);

    if (std::string err = options.ApplyMatch(); !err.empty()) return Fail(2, err);
    // Without a scene option the first scene is used; a given name is resolved first, and the
    // result must still be a registered scene.
    std::string start = options.scene.empty() ? FirstSceneName : SceneNames::Resolve(options.scene);
    if (!engine.HasScene(start)) return Fail(2, "no scene named \"" + start + "\"");

    if (options.noAds) Platform::AdNetwork::SetAvailable(false);
    // Both subscriptions are locals of main, so they last through the whole run and go before the
    // engine does.
    Engine::Subscription fps = options.showFps ? FpsOverlay::ShowInEveryScene(engine) : Engine::Subscription{};
    auto pauseAds = Engine::Application::OnPause.Subscribe([](bool paused) { Ads::AdsManager::OnApplicationPause(paused); });
    if (std::string err = GameStartup(engine, Startup(options)); !err.empty()) return Fail(1, err);
    // An empty path means no trace was asked for; otherwise a trace that cannot start ends the
    // program before any frame loop.
    if (!options.tracePath.empty() && !GameTrace::Start(options.tracePath))
        return Fail(1, "cannot write the trace to " + options.tracePath);

    return offscreen ? App::OffscreenRun::Run(engine, options, start) : App::WindowLoop::Run(engine, options, start);
}
