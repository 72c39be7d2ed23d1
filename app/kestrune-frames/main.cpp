// kestrune-frames: the CPU time of the match's frames (update and painting into memory, nothing
// presented), the same frames natively and as wasm under node, so the two can be compared.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioService.h"
#include "engine/core/Runtime.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderService.h"
#include "game/common/Enums.h"
#include "game/flow/GameStartup.h"
#include "game/flow/SceneRegistry.h"
#include "game/match/GameManager.h"
#include "game/navigation/SceneNames.h"
#include "game/session/Session.h"

int main(int argc, char** argv) {
    using namespace Kestrune;
    CLI::App app{"Times the match's frames offscreen: update and painting, without presenting"};
    int frames = 600, warmup = 120, players = 4;
    uint64_t seed = 1;
    std::string dataDir = "kestrune-frames-data", picture;
    app.add_option("--frames", frames, "Frames to time")->check(CLI::Range(1, 1000000));
    app.add_option("--warmup", warmup, "Frames run first, untimed (art drawn, fonts opened)");
    app.add_option("--players", players, "Seats: 2, 3 or 4")->check(CLI::IsMember({2, 3, 4}));
    app.add_option("--seed", seed, "Seed of the game's random source");
    app.add_option("--data-dir", dataDir, "Player data folder (made when missing)");
    app.add_option("--screenshot", picture, "Write the last frame here, to see what was timed");
    CLI11_PARSE(app, argc, argv);

    Engine::EngineOptions eo;
    eo.dataDir = dataDir;
    eo.seed = seed;
    eo.seeded = true;
    Session session;
    Engine::Runtime engine(eo);
    Engine::AudioService::UseDevice(false);
    RegisterGameScenes(engine);
    // Bots play every seat's turn after the first, so the frames hold moving pieces and dice.
    GameManager::SetGameType(Enums::GameType::WithBot);
    GameManager::SetPlayerCount(static_cast<Enums::PlayersCount>(players));
    StartupOptions so{dataDir, true, false, true, "", "", nullptr, ""};
    if (std::string err = GameStartup(engine, so); !err.empty()) {
        std::fprintf(stderr, "kestrune-frames: %s\n", err.c_str());
        return 1;
    }
    auto off = std::make_unique<Engine::OffscreenRenderer>(540, 960);
    if (!off->Ok()) {
        std::fprintf(stderr, "kestrune-frames: %s\n", off->Error().c_str());
        return 1;
    }
    auto* offscreen = off.get();
    Engine::RenderService::Get().SetRenderer(std::move(off));
    engine.LoadScene(SceneNames::Resolve("game"));
    const float step = 1.0f / 60.0f;
    for (int i = 0; i < warmup; ++i) engine.Step(step);
    // One thread: its CPU time is the wall time of the loop on an idle core, and node's clock
    // has no CPU time to offer.
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) engine.Step(step);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf("frames %d, %.3f ms per frame (update and painting, 540x960, %d seats)\n", frames,
                seconds * 1000.0 / frames, players);
    if (!picture.empty() && !offscreen->SavePng(picture)) std::fprintf(stderr, "kestrune-frames: %s\n", offscreen->Error().c_str());
    GameShutdown(engine);
    return 0;
}
