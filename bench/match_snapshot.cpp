// Writing the snapshot of a match in progress (serialise, store, flush: write, fsync, rename,
// fsync of the folder) after a move, and reading it back at the next start, in the real
// preference store of a temp folder. The write runs on the main thread at every turn.
// KESTRUNE_BENCH_DIR picks the folder (default: the system temp folder).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "engine/prefs/PreferenceStore.h"
#include "game/persistence/DataFolder.h"
#include "game/persistence/MatchSnapshotStore.h"
#include "game/persistence/SaveData.h"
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
    return s;
}

class SnapshotFolder {
public:
    SnapshotFolder() {
        const char* base = std::getenv("KESTRUNE_BENCH_DIR");
        std::random_device rd;
        m_Dir = std::filesystem::path(base && *base ? base : std::filesystem::temp_directory_path().c_str()) /
                ("kestrune-bench-" + std::to_string(rd()));
        Platform::DeviceInfo::SetDataDir(m_Dir);
        m_Stores = DataFolder::OpenStores(m_Dir);
        // The snapshot shares its file with the save record.
        SaveData::LoadLocal();
        SaveData::SaveLocal();
    }
    ~SnapshotFolder() {
        m_Stores = {};
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
    }

private:
    std::filesystem::path m_Dir;
    DataFolder::Stores m_Stores;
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

}  // namespace
