// Match costs: one frame of a four-seat bot match in progress, a whole four-seat bot match at
// 60 steps per game second, and one match frame rendered offscreen at 540 x 960.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/HeadlessRunner.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/ui/Button.h"
#include "game/match/Dice.h"
#include "game/match/GameManager.h"
#include "game/match/Piece.h"
#include "game/match/Player.h"
#include "game/match/GamePlay.h"
#include "game/persistence/SaveData.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MatchSimulator.h"
#include "platform/AnalyticsSink.h"

namespace {

using namespace Kestrune;

struct Quiet {
    Engine::PreferenceStore store;
    Quiet() {
        Platform::AnalyticsSink::SetCollectionEnabled(false);
        Engine::PreferenceStore::SetCurrent(&store);
        DataPersistence::SaveData::LoadLocal();
    }
    ~Quiet() { Engine::PreferenceStore::SetCurrent(nullptr); }
};

std::unique_ptr<Engine::HeadlessRunner> MatchInProgress(uint64_t seed, double seconds) {
    GameManager::SetPlayerCount(Enums::PlayersCount::Four);
    GameManager::SetGameType(Enums::GameType::WithBot);
    auto runner = std::make_unique<Engine::HeadlessRunner>(seed);
    GameScene::Register(runner->GetEngine());
    runner->LoadScene(GameScene::Name);
    runner->RunFor(seconds);
    return runner;
}

void BM_MatchFrame(benchmark::State& state) {
    Quiet quiet;
    auto runner = MatchInProgress(5, 0);
    auto* gp = runner->GetEngine().FindObjectOfType<GamePlay>();
    Player* one = gp->GetPlayers().front();
    // Seat One's person taps at once, between frames.
    auto play = [&] {
        Dice* d = one->PlayerDice.Get();
        if (d->IsDiceEnabled() && !d->IsRolling()) d->GetComponent<Engine::Button>()->Press();
        for (Piece* p : one->GetPieces())
            if (p->IsEnabled()) {
                p->GetComponent<Engine::Button>()->Press();
                break;
            }
    };
    for (int i = 0; i < 60 * 120; ++i) {
        play();
        runner->Step();
    }
    for (auto _ : state) {
        if (gp->IsGameOver()) {
            state.PauseTiming();
            runner = MatchInProgress(state.iterations() + 6, 0);
            gp = runner->GetEngine().FindObjectOfType<GamePlay>();
            one = gp->GetPlayers().front();
            state.ResumeTiming();
        }
        play();
        runner->Step();
    }
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);

void BM_WholeBotMatch(benchmark::State& state) {
    Quiet quiet;
    MatchSimulator::Options o;
    o.Players = Enums::PlayersCount::Four;
    o.Type = Enums::GameType::WithBot;
    o.Seed = 77;
    MatchSimulator sim(o);
    int i = 0;
    double frames = 0;
    for (auto _ : state) {
        auto r = sim.RunMatch(i++);
        frames += static_cast<double>(r.Frames);
        benchmark::DoNotOptimize(r.Moves);
    }
    state.counters["frames/match"] = frames / static_cast<double>(i);
}
BENCHMARK(BM_WholeBotMatch)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RenderMatchFrame(benchmark::State& state) {
    Quiet quiet;
    auto runner = MatchInProgress(9, 90);
    auto& render = Engine::RenderService::Get();
    render.SetRenderer(std::make_unique<Engine::OffscreenRenderer>(540, 960));
    runner->Step();
    auto* r = render.As<Engine::OffscreenRenderer>();
    for (auto _ : state) r->RenderFrame(runner->GetEngine());
}
BENCHMARK(BM_RenderMatchFrame)->Unit(benchmark::kMillisecond);

}  // namespace
