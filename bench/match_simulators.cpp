// Whole matches per second, played by the engine-driven simulator (the Game scene headless, a
// frame at a time) and by the rules-only one (the same matches on the rules core), side by
// side in one run; beside them the floor: the rules core playing a match with nothing around
// it (no trace, no persons' pauses, no save record).
#include <benchmark/benchmark.h>

#include "QuietGame.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/persistence/SaveData.h"
#include "game/sim/MatchSimulator.h"
#include "game/sim/RulesSimulator.h"
#include "platform/AnalyticsSink.h"
#include "rules/LocalDieSource.h"
#include "rules/LoggedPersonSeats.h"
#include "rules/MatchPlayer.h"

namespace {

using namespace Kestrune;

MatchSimulator::Options OptionsOf(const benchmark::State& state) {
    MatchSimulator::Options o;
    o.Players = Enums::PlayersCount::Four;
    o.Type = state.range(0) ? Enums::GameType::WithBot : Enums::GameType::Local;
    o.Mode = Enums::GameMode::Battle;
    return o;
}

void Label(benchmark::State& state, int matches) {
    state.counters["matches_per_s"] = benchmark::Counter(matches, benchmark::Counter::kIsRate);
    state.SetLabel(state.range(0) ? "4 seats against Easy bots, Battle" : "4 seats pass-and-play, Battle");
}

void BM_EngineSimulator(benchmark::State& state) {
    QuietGame quiet;
    const MatchSimulator sim(OptionsOf(state));
    int matches = 0;
    for (auto _ : state) benchmark::DoNotOptimize(MatchSimulator(sim).RunMatch(matches++).Moves);
    Label(state, matches);
}
// Matches differ in length: several of them, so a run averages over more than one.
BENCHMARK(BM_EngineSimulator)->Arg(0)->Arg(1)->MinTime(4.0)->Unit(benchmark::kMillisecond);

void BM_RulesSimulator(benchmark::State& state) {
    QuietGame quiet;
    RulesSimulator sim(OptionsOf(state));
    int matches = 0;
    for (auto _ : state) benchmark::DoNotOptimize(sim.RunMatch(matches++).Moves);
    Label(state, matches);
}
BENCHMARK(BM_RulesSimulator)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Bots on every seat: the core alone, its die and the bots' stream, nothing else.
void BM_RulesCoreFloor(benchmark::State& state) {
    Rules::MatchSettings settings;
    settings.Count = 4;
    settings.Mode = Rules::GameMode::Battle;
    settings.SeatOneBot = Rules::BotLevel::Easy;
    const std::vector<Rules::MoveLog::Choice> none;
    int matches = 0;
    for (auto _ : state) {
        Rules::MatchState match(settings);
        Rules::LocalDieSource die(static_cast<uint64_t>(++matches));
        Rules::RandomStream bots(static_cast<uint64_t>(matches) * 7);
        Rules::LoggedPersonSeats persons(none);
        Rules::MatchPlayer player(match, die, bots, persons);
        player.Start();
        player.PlayToEnd();
        benchmark::DoNotOptimize(match.Winner);
    }
    state.counters["matches_per_s"] = benchmark::Counter(matches, benchmark::Counter::kIsRate);
    state.SetLabel("4 Easy bots, Battle");
}
BENCHMARK(BM_RulesCoreFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
