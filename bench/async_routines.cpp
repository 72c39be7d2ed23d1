// Cost of the routine machinery per frame: many routines resuming every frame, and the cost of
// awaiting nested tasks that complete at once.
#include <benchmark/benchmark.h>

#include "engine/async/Async.h"
#include "engine/core/HeadlessRunner.h"

using namespace Kestrune::Engine;

namespace {

Task<void> EveryFrame(const bool* stop) {
    while (!*stop) co_await NextFrame();
}

Task<void> Ticking(const bool* stop) {
    while (!*stop) co_await Delay(0.05);
}

// One frame in which `range(0)` routines each resume once (half on next frame, half on a delay).
void BM_FrameWithResumingRoutines(benchmark::State& state) {
    HeadlessRunner runner(1, {}, 0.05f);
    bool stop = false;
    for (int64_t i = 0; i < state.range(0); ++i) Spawn(i % 2 ? EveryFrame(&stop) : Ticking(&stop));
    runner.Step();
    for (auto _ : state) runner.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    stop = true;
    runner.StepFrames(2);
}
BENCHMARK(BM_FrameWithResumingRoutines)->Arg(100)->Arg(1000)->Arg(10000);

Task<int> One() { co_return 1; }
Task<int> Sum(int n) {
    int s = 0;
    for (int i = 0; i < n; ++i) s += co_await One();
    co_return s;
}

// Awaiting a nested task that completes at once: frame allocation plus two hand-overs.
void BM_NestedAwait(benchmark::State& state) {
    HeadlessRunner runner(1, {}, 0.05f);
    for (auto _ : state) {
        auto r = Spawn(Sum(1000));
        benchmark::DoNotOptimize(r.Result());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_NestedAwait);

}  // namespace
