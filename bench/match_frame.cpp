// Match costs: one frame of a four-seat bot match in progress, a whole four-seat bot match at
// 60 steps per game second, and one match frame rendered offscreen at 540 x 960.
// The "floor" benchmarks time each frame beside the least work of its kind, alternating frame by
// frame, and print the ratio: the rendered frame beside one opaque full-screen copy (clear, copy,
// present) with the same software renderer, the headless frame beside a plain engine world with
// the match's object, component, collider and tween counts.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <type_traits>
#include <vector>

#include "EngineWorld.h"
#include "QuietGame.h"
#include "../tests/game/match/TapForSeatOne.h"

#include "engine/core/HeadlessRunner.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/RenderService.h"
#include "engine/tween/TweenManager.h"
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
using TestSupport::TapForSeatOne;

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
    QuietGame quiet;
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
    QuietGame quiet;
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

// The match's frames from now on rendered offscreen at 540 x 960, one frame drawn already.
Engine::OffscreenRenderer* RenderOffscreen(Match& m) {
    auto& render = Engine::RenderService::Get();
    render.SetRenderer(std::make_unique<Engine::OffscreenRenderer>(540, 960));
    m.runner->Step();
    return render.As<Engine::OffscreenRenderer>();
}

void BM_RenderMatchFrame(benchmark::State& state) {
    QuietGame quiet;
    Match m = MatchInProgress(9, 10);
    auto* r = RenderOffscreen(m);
    for (auto _ : state) r->RenderFrame(m.runner->GetEngine());
    state.counters["pieces out"] = PiecesOnTheBoard(*m.gp);
}
BENCHMARK(BM_RenderMatchFrame)->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// What the least frame costs: one opaque 540 x 960 texture copied over a cleared target, then
// presented, on a software renderer of its own.
class OneCopyFrame {
public:
    OneCopyFrame(int width, int height) {
        m_Surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (m_Surface) m_Renderer = SDL_CreateSoftwareRenderer(m_Surface);
        if (!m_Renderer) return;
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        auto* pixels = static_cast<uint32_t*>(picture->pixels);
        for (int i = 0; i < width * height; ++i) pixels[i] = 0xff000000u | uint32_t(i * 2654435761u >> 8);
        m_Texture = SDL_CreateTextureFromSurface(m_Renderer, picture);
        SDL_FreeSurface(picture);
        if (m_Texture) SDL_SetTextureBlendMode(m_Texture, SDL_BLENDMODE_NONE);
    }
    ~OneCopyFrame() {
        if (m_Texture) SDL_DestroyTexture(m_Texture);
        if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
        if (m_Surface) SDL_FreeSurface(m_Surface);
    }
    bool Ok() const { return m_Texture != nullptr; }
    void Render() {
        SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_Renderer);
        SDL_RenderCopy(m_Renderer, m_Texture, nullptr, nullptr);
        SDL_RenderPresent(m_Renderer);
    }

private:
    SDL_Surface* m_Surface = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    SDL_Texture* m_Texture = nullptr;
};

// Runs the project's frame and the floor's in turn, each iteration; the project's time is the
// iteration time, the floor's is printed beside it with the ratio. A project frame returning false
// did not count (it set up something new) and the floor is skipped for it.
template <typename Project, typename Floor>
void Alternate(benchmark::State& state, Project project, Floor floor, double unit) {
    double projectSeconds = 0, floorSeconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        bool counted = true;
        if constexpr (std::is_same_v<decltype(project()), bool>)
            counted = project();
        else
            project();
        const auto b = Clock::now();
        if (!counted) {
            state.SetIterationTime(0);
            continue;
        }
        floor();
        const auto c = Clock::now();
        projectSeconds += Seconds(a, b);
        floorSeconds += Seconds(b, c);
        ++frames;
        state.SetIterationTime(Seconds(a, b));
    }
    if (frames == 0 || floorSeconds <= 0) return;
    state.counters["project"] = projectSeconds / double(frames) * unit;
    state.counters["floor"] = floorSeconds / double(frames) * unit;
    state.counters["ratio"] = projectSeconds / floorSeconds;
}

void BM_RenderMatchFrameAgainstFloor(benchmark::State& state) {
    QuietGame quiet;
    Match m = MatchInProgress(9, 10);
    auto* r = RenderOffscreen(m);
    OneCopyFrame floor(540, 960);
    if (!floor.Ok()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    Alternate(
        state, [&] { r->RenderFrame(m.runner->GetEngine()); }, [&] { floor.Render(); }, 1e3);  // milliseconds
}
BENCHMARK(BM_RenderMatchFrameAgainstFloor)->UseManualTime()->Unit(benchmark::kMillisecond);

// The match's own counts, from a match in progress.
EngineWorld::Counts CountsOf(Engine::Runtime& engine) {
    EngineWorld::Counts counts;
    counts.objects = int(engine.ObjectCount());
    counts.componentsPerObject =
        std::max(1, int((engine.ComponentCount() + engine.ObjectCount() / 2) / std::max<size_t>(1, engine.ObjectCount())));
    auto* physics = engine.FindService<Engine::Physics2D>();
    counts.cells = physics ? int(physics->StaticColliderCount()) : 0;
    counts.pieces = physics ? int(physics->ColliderCount() - physics->StaticColliderCount()) : 0;
    auto* tweens = engine.FindService<Engine::TweenManager>();
    counts.tweens = tweens ? int(tweens->ActiveCount()) : 0;
    return counts;
}

void BM_MatchFrameAgainstEngineWorld(benchmark::State& state) {
    QuietGame quiet;
    EngineWorld::Counts counts;
    {
        Match probe = MatchInProgress(5, 8);
        counts = CountsOf(probe.runner->GetEngine());
        state.counters["components"] = double(probe.runner->GetEngine().ComponentCount());
    }
    state.counters["objects"] = counts.objects;
    state.counters["colliders"] = counts.cells + counts.pieces;
    state.counters["tweens"] = counts.tweens;

    // The world first: the engine made last is the current one between steps, and that must be
    // the match's (seat One's taps reach it).
    // ticking:1 gives every component of the world a trivial Update, ticking:0 none.
    EngineWorld world(EngineWorld::Parts{state.range(0) != 0, true, true}, counts);
    uint64_t seed = 5;
    Match m = MatchInProgress(seed, 8);
    Alternate(
        state,
        [&] {
            if (m.gp->IsGameOver()) {
                // A new match, outside the timed part (the times are taken by hand).
                m.runner.reset();
                m = MatchInProgress(++seed, 8);
                return false;
            }
            TapForSeatOne(*m.gp);
            m.runner->Step();
            return true;
        },
        [&] { world.Step(); }, 1e6);  // microseconds
}
BENCHMARK(BM_MatchFrameAgainstEngineWorld)->ArgName("ticking")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
