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
#include "game/sim/MatchSimulator.h"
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

// Seat One's person, who taps at once: the die when it waits, else the first movable piece.
void TapForSeatOne(GamePlay& gp) {
    if (gp.GetPlayers().empty()) return;
    Player* one = gp.GetPlayers().front();
    Dice* d = one->PlayerDice.Get();
    if (d && d->IsDiceEnabled() && !d->IsRolling()) d->GetComponent<Engine::Button>()->Press();
    for (Piece* p : one->GetPieces())
        if (p->IsEnabled()) {
            p->GetComponent<Engine::Button>()->Press();
            break;
        }
}

int PiecesOnTheBoard(GamePlay& gp) {
    int n = 0;
    for (Player* seat : gp.GetPlayers())
        for (Piece* p : seat->GetPieces()) n += !p->IsAtBase();
    return n;
}

// A four-seat bot match played until at least `piecesOut` pieces stand on the board; seat One
// taps at once. Null if that match ended first.
struct Match {
    std::unique_ptr<Engine::HeadlessRunner> runner;
    GamePlay* gp = nullptr;
};
Match MatchInProgress(uint64_t seed, int piecesOut) {
    GameManager::SetPlayerCount(Enums::PlayersCount::Four);
    GameManager::SetGameType(Enums::GameType::WithBot);
    GameManager::SetGameMode(Enums::GameMode::Classic);
    Match m;
    m.runner = std::make_unique<Engine::HeadlessRunner>(seed);
    GameScene::Register(m.runner->GetEngine());
    m.runner->LoadScene(GameScene::Name);
    m.runner->Step();  // set-up runs in the first frame
    m.gp = m.runner->GetEngine().FindObjectOfType<GamePlay>();
    for (int frame = 0; frame < 60 * 3600 && PiecesOnTheBoard(*m.gp) < piecesOut; ++frame) {
        if (m.gp->IsGameOver()) break;
        TapForSeatOne(*m.gp);
        m.runner->Step();
    }
    return m;
}

void BM_MatchFrame(benchmark::State& state) {
    Quiet quiet;
    uint64_t seed = 5;
    Match m = MatchInProgress(seed, 8);
    int64_t matches = 1;
    for (auto _ : state) {
        if (m.gp->IsGameOver()) {
            state.PauseTiming();
            m.runner.reset();  // one engine at a time
            m = MatchInProgress(++seed, 8);
            ++matches;
            state.ResumeTiming();
        }
        TapForSeatOne(*m.gp);
        m.runner->Step();
    }
    state.counters["pieces out"] = PiecesOnTheBoard(*m.gp);
    state.counters["matches"] = static_cast<double>(matches);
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
    Match m = MatchInProgress(9, 10);
    auto& render = Engine::RenderService::Get();
    render.SetRenderer(std::make_unique<Engine::OffscreenRenderer>(540, 960));
    m.runner->Step();
    auto* r = render.As<Engine::OffscreenRenderer>();
    for (auto _ : state) r->RenderFrame(m.runner->GetEngine());
    state.counters["pieces out"] = PiecesOnTheBoard(*m.gp);
}
BENCHMARK(BM_RenderMatchFrame)->Unit(benchmark::kMillisecond);

}  // namespace
