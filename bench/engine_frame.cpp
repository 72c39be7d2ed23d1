// One frame of a headless engine at the scale of a busy match screen: 1,000 objects, 2,000
// components with a trivial Update, 500 running tweens and 250 colliders (225 static board
// cells, 25 moving pieces). Target: under 100 us per frame on one core.
// The part benchmarks run the same world with only one system busy, to show where time goes.
#include <benchmark/benchmark.h>

#include <span>

#include "EngineWorld.h"

using namespace Kestrune::Engine;

namespace {

using World = EngineWorld;

void Report(benchmark::State& state, World& w) {
    state.counters["objects"] = static_cast<double>(w.engine->ObjectCount());
    state.counters["components"] = static_cast<double>(w.engine->ComponentCount());
    if (auto* tm = w.engine->FindService<TweenManager>()) state.counters["tweens"] = static_cast<double>(tm->ActiveCount());
    if (auto* ph = w.engine->FindService<Physics2D>()) {
        state.counters["colliders"] = static_cast<double>(ph->ColliderCount());
        state.counters["contacts"] = static_cast<double>(ph->ContactCount());
    }
}

void BM_EngineFrame(benchmark::State& state) {
    World w({});
    for (auto _ : state) w.Step();
    Report(state, w);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameUpdatesOnly(benchmark::State& state) {
    World w({true, false, false});
    for (auto _ : state) w.Step();
    Report(state, w);
}
BENCHMARK(BM_FrameUpdatesOnly)->Unit(benchmark::kMicrosecond);

void BM_FrameTweensOnly(benchmark::State& state) {
    World w({false, true, false});
    for (auto _ : state) w.Step();
    Report(state, w);
}
BENCHMARK(BM_FrameTweensOnly)->Unit(benchmark::kMicrosecond);

void BM_FramePhysicsOnly(benchmark::State& state) {
    World w({false, false, true});
    for (auto _ : state) w.Step();
    Report(state, w);
}
BENCHMARK(BM_FramePhysicsOnly)->Unit(benchmark::kMicrosecond);

void BM_FrameIdle(benchmark::State& state) {
    World w({false, false, false});
    for (auto _ : state) w.Step();
    Report(state, w);
}
BENCHMARK(BM_FrameIdle)->Unit(benchmark::kMicrosecond);

// The game's own query: which pieces stand on a square.
void BM_OverlapCircle(benchmark::State& state) {
    World w({false, true, true});
    Collider2D* hits[8];
    float x = 0;
    for (auto _ : state) {
        x = x > 1000 ? 0 : x + 13;
        benchmark::DoNotOptimize(Physics2D::Get().OverlapCircle({x, 300}, 30, std::span<Collider2D*>(hits, 8)));
    }
}
BENCHMARK(BM_OverlapCircle);

}  // namespace
