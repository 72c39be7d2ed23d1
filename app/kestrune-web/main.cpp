// kestrune-web: the game in a browser page. The data folder lives on IndexedDB, the backend is the
// page's own origin, and the browser's animation frames drive the engine.
#include <SDL.h>
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine/audio/AudioService.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/prefs/StoreCommits.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RenderService.h"
#include "engine/render/WindowRenderer.h"
#include "game/flow/GameStartup.h"
#include "game/online/OnlineInvite.h"
#include "game/navigation/SceneNames.h"
#include "game/flow/SceneRegistry.h"
#include "game/sim/GameTrace.h"
#include "game/services/ads/AdsManager.h"
#include "game/session/Session.h"
#include "platform/AssetFolder.h"
#include "platform/ErrorReportRoute.h"

namespace {

constexpr const char* DataDir = "/kestrune";
constexpr const char* TraceFile = "/tmp/kestrune-trace.jsonl";

// The page's query string as key=value lines (URLSearchParams has decoded them).
EM_JS(char*, PageQuery, (), {
    const line = String.fromCharCode(10);
    let text = "";
    new URLSearchParams(location.search).forEach((value, key) => {
        text += key.split(line).join("").split("=").join("") + "=" + value.split(line).join("") + line;
    });
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(char*, PageOrigin, (), {
    const size = lengthBytesUTF8(location.origin) + 1;
    const out = _malloc(size);
    stringToUTF8(location.origin, out, size);
    return out;
});

EM_JS(int, PageWidth, (), { return window.innerWidth; });
EM_JS(int, PageHeight, (), { return window.innerHeight; });

// The data folder: IndexedDB copied in before the game starts, then copied out after each store
// commit, one copy at a time (a commit during a copy asks for one more), and when the page hides.
EM_JS(void, MountDataFolder, (const char* dir), {
    const path = UTF8ToString(dir);
    FS.mkdir(path);
    FS.mount(IDBFS, {}, path);
    Module.kestruneSync = { running: false, again: false };
    Module.kestruneSaveData = () => {
        const s = Module.kestruneSync;
        if (s.running) { s.again = true; return; }
        s.running = true;
        FS.syncfs(false, (error) => {
            if (error) console.error("kestrune: saving the data folder failed", error);
            s.running = false;
            if (s.again) { s.again = false; Module.kestruneSaveData(); }
        });
    };
    // Browsers may evict IndexedDB, and a guest's account lives there.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist();
    FS.syncfs(true, (error) => {
        if (error) console.error("kestrune: reading the data folder failed", error);
        Module._kestrune_web_start();
    });
});

EM_JS(void, SaveDataFolder, (), { if (Module.kestruneSaveData) Module.kestruneSaveData(); });

EM_JS(void, WatchPage, (const char* traceFile), {
    const hidden = () => { Module._kestrune_web_pause(1); };
    document.addEventListener("visibilitychange", () => Module._kestrune_web_pause(document.hidden ? 1 : 0));
    window.addEventListener("pagehide", hidden);
    if (traceFile) {
        const path = UTF8ToString(traceFile);
        window.kestruneTrace = () => { try { return FS.readFile(path, { encoding: "utf8" }); } catch (e) { return ""; } };
    }
    // The browser's back button and a phone's back gesture are the game's back key: the page keeps
    // one history entry of its own to step back from.
    history.pushState({ kestrune: true }, "");
    window.addEventListener("popstate", () => {
        history.pushState({ kestrune: true }, "");
        Module._kestrune_web_back();
    });
    // Phones hold the game upright; the page fills the screen.
    if (screen.orientation && screen.orientation.lock) screen.orientation.lock("portrait").catch(() => {});
});

std::string TakeString(char* text) {
    std::string value = text ? text : "";
    std::free(text);
    return value;
}

std::map<std::string, std::string> QueryOptions() {
    std::map<std::string, std::string> options;
    std::istringstream lines(TakeString(PageQuery()));
    for (std::string line; std::getline(lines, line);)
        if (auto eq = line.find('='); eq != std::string::npos) options[line.substr(0, eq)] = line.substr(eq + 1);
    return options;
}

struct WebGame {
    Kestrune::Session session;
    std::unique_ptr<Kestrune::Engine::Runtime> engine;
    Kestrune::Engine::WindowRenderer* window = nullptr;
    Kestrune::Engine::Subscription pauseAds;
    double lastMs = 0;
};
WebGame* g_Game = nullptr;

void Frame() {
    WebGame& game = *g_Game;
    if (!game.window->PumpEvents()) {
        // A page cannot quit: leaving goes back to the first screen.
        game.window->KeepOpen();
        game.engine->LoadScene(Kestrune::FirstSceneName);
    }
    const double now = emscripten_get_now();
    const double dt = game.lastMs > 0 ? (now - game.lastMs) / 1000.0 : 1.0 / 60.0;
    game.lastMs = now;
    game.engine->Step(static_cast<float>(std::min(dt, 0.1)));
}

int Start() {
    namespace K = Kestrune;
    auto options = QueryOptions();
    // A room link (?room=CODE) works on the public page too: a code only ever names a room.
    const std::string room = options.count("room") ? options["room"] : "";
#if defined(KESTRUNE_WEB_RELEASE)
    // A public page must not let a link point the game at another server or change how it runs.
    options.clear();
#endif
    setenv(K::Platform::AssetFolder::OverrideVariable, "/assets", 1);
    setenv("KESTRUNE_FONT_DIR", "/assets/fonts", 1);
    if (std::string p = K::Engine::FontLibrary::Problem(); !p.empty()) {
        std::fprintf(stderr, "kestrune: %s\n", p.c_str());
        return 4;
    }
    g_Game = new WebGame();
    WebGame& game = *g_Game;
    K::Engine::EngineOptions eo;
    eo.dataDir = DataDir;
    if (options.count("seed")) {
        eo.seed = std::strtoull(options["seed"].c_str(), nullptr, 10);
        eo.seeded = true;
    }
    game.engine = std::make_unique<K::Engine::Runtime>(eo);
    K::Engine::AudioService::UseDevice(true);  // the browser lets it play from the first tap
    K::RegisterGameScenes(*game.engine);
    std::string start = options.count("scene") ? K::SceneNames::Resolve(options["scene"]) : K::FirstSceneName;
    if (!game.engine->HasScene(start)) start = K::FirstSceneName;

    game.pauseAds = K::Engine::Application::OnPause.Subscribe(
        [](bool paused) { K::Ads::AdsManager::OnApplicationPause(paused); });
    const std::string backend = options.count("backend") ? options["backend"] : TakeString(PageOrigin());
    // What start-up itself reports (a broken data folder) goes to the backend too.
    K::Platform::ErrorReportRoute::SetBackend(backend);
    K::StartupOptions so{DataDir, options["offline"] == "1", false, false, backend, "", nullptr,
                         options.count("online") ? options["online"] : ""};
    if (std::string err = K::GameStartup(*game.engine, so); !err.empty()) {
        std::fprintf(stderr, "kestrune: %s\n", err.c_str());
        return 1;
    }
    K::OnlinePlay::OnlineInvite::Set(room);
    const bool trace = options["trace"] == "1" && K::GameTrace::Start(TraceFile);
    WatchPage(trace ? TraceFile : nullptr);

    K::Engine::WindowOptions wo;
    wo.width = std::max(90, PageWidth());
    wo.height = std::max(160, PageHeight());
    auto win = std::make_unique<K::Engine::WindowRenderer>(wo);
    if (!win->Ok()) {
        std::fprintf(stderr, "kestrune: %s\n", win->Error().c_str());
        return 3;
    }
    game.window = win.get();
    K::Engine::RenderService::Get().SetRenderer(std::move(win));
    K::Engine::Time::SetTargetFrameRate(60);
    game.engine->LoadScene(start);
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}

}  // namespace

extern "C" {
// Called by the page once the data folder has been read from IndexedDB.
EMSCRIPTEN_KEEPALIVE void kestrune_web_start() {
    Kestrune::Engine::StoreCommits::SetListener([] { SaveDataFolder(); });
    if (int code = Start(); code != 0) std::fprintf(stderr, "kestrune: the game did not start (%d)\n", code);
}

// The page was hidden (1) or shown again (0): the game's own pause, and its data kept.
EMSCRIPTEN_KEEPALIVE void kestrune_web_pause(int hidden) {
    if (!g_Game) return;
    Kestrune::Engine::Application::OnPause.Raise(hidden != 0);
    if (hidden) SaveDataFolder();
}

// The page's back: the key a phone's back button sends.
EMSCRIPTEN_KEEPALIVE void kestrune_web_back() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_AC_BACK;
        e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        SDL_PushEvent(&e);
    }
}
}

int main() {
    MountDataFolder(DataDir);
    return 0;
}
