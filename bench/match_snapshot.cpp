// Writing the snapshot of a match in progress (serialise, store, flush: write, fsync, rename,
// fsync of the folder) after a move, and reading it back at the next start, in the real
// preference store of a temp folder. The write runs on the main thread at every turn.
// Resuming: from the stored snapshot (read, checked, handed on) through building the Game scene
// laid out as the snapshot says to its first frame drawn by the offscreen software renderer at
// 540 x 960. The engine and its renderer exist already in the game, so they are made outside
// the timing; the Loading scene's drawn progress in between is a wait, not work, and is left out.
// KESTRUNE_BENCH_DIR picks the folder (default: the system temp folder).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "BenchDataFolder.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderService.h"
#include "game/match/GamePlay.h"
#include "game/match/MatchResume.h"
#include "game/scenes/GameScene.h"
#include "game/persistence/DataFolder.h"
#include "game/persistence/MatchSnapshotStore.h"
#include "game/persistence/SaveData.h"
#include "platform/AnalyticsSink.h"
#include "platform/DeviceInfo.h"

namespace {

using namespace Kestrune;
using namespace Kestrune::DataPersistence;

// A four-seat Battle match against bots well under way.
MatchSnapshot BusyMatch() {
    MatchSnapshot s;
    s.Mode = Enums::GameMode::Battle;
    s.Count = Enums::PlayersCount::Four;
    for (int i = 0; i < 4; ++i) {
        MatchSnapshot::Seat seat;
        seat.Id = static_cast<Enums::PlayerId>(i);
        seat.Color = static_cast<Enums::PlayerColor>(i);
        if (i > 0) seat.Bot = Enums::BotLevel::Hard;
        seat.Pieces = {{{0, MatchSnapshot::BombState::Carried},
                        {14 + i, MatchSnapshot::BombState::Carried},
                        {31 + i, MatchSnapshot::BombState::Laid, 22},
                        {MatchSnapshot::PathLength}}};
        seat.Score = 40 + i;
        for (int f = 1; f <= 6; ++f)
            for (int n = 0; n < 7; ++n) seat.Dice.Add(f, DiceRollKind::Random);
        s.Seats.push_back(seat);
    }
    s.ClockSeconds = 612.5;
    s.FeePaid = true;
    s.DiceRandom = {0x9e3779b97f4a7c15ull, 0xbf58476d1ce4e5b9ull, 0x94d049bb133111ebull, 42};
    s.MatchRandom = {1, 2, 3, 4};
    s.BotsRandom = {5, 6, 7, 8};
    return s;
}

class SnapshotFolder {
public:
    SnapshotFolder() {
        // The snapshot shares its file with the save record.
        SaveData::LoadLocal();
        SaveData::SaveLocal();
    }

private:
    BenchDataFolder m_Folder;
};

void BM_WriteSnapshot(benchmark::State& state) {
    SnapshotFolder folder;
    MatchSnapshot s = BusyMatch();
    for (auto _ : state) {
        s.ClockSeconds += 1;  // a new state each move
        benchmark::DoNotOptimize(MatchSnapshotStore::Save(s));
    }
}
BENCHMARK(BM_WriteSnapshot)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_ReadSnapshot(benchmark::State& state) {
    SnapshotFolder folder;
    MatchSnapshotStore::Save(BusyMatch());
    for (auto _ : state) benchmark::DoNotOptimize(MatchSnapshotStore::Load());
}
BENCHMARK(BM_ReadSnapshot)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_ResumeToFirstFrame(benchmark::State& state) {
    Platform::AnalyticsSink::SetCollectionEnabled(false);
    SnapshotFolder folder;
    const MatchSnapshot stored = BusyMatch();
    MatchSnapshotStore::Save(stored);
    int laidOut = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto runner = std::make_unique<Engine::HeadlessRunner>(3);
        GameScene::Register(runner->GetEngine());
        auto& render = Engine::RenderService::Get();
        render.SetRenderer(std::make_unique<Engine::OffscreenRenderer>(540, 960));
        state.ResumeTiming();

        auto snapshot = MatchSnapshotStore::Load();
        if (!snapshot) {
            state.SkipWithError("the stored snapshot did not read");
            break;
        }
        runner->LoadScene(GameScene::Name, MatchResume::Request(*snapshot));
        runner->Step();  // set-up, the resume, and the first frame drawn

        state.PauseTiming();
        if (GamePlay* gp = runner->GetEngine().FindObjectOfType<GamePlay>(); gp && !gp->GetPlayers().empty()) ++laidOut;
        runner.reset();
        state.ResumeTiming();
    }
    state.counters["resumed"] = laidOut;
}
BENCHMARK(BM_ResumeToFirstFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
