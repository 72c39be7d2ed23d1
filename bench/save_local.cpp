// SaveLocal (serialise, encrypt, store, flush to disk: write, fsync, rename) and LoadLocal
// (decrypt and read) of a typical record, in the real preference store of a temp folder.
// The flush runs on the main thread, so SaveLocal must stay well inside a 16 ms frame.
// KESTRUNE_BENCH_DIR picks the folder (default: the system temp folder).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "BenchDataFolder.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/battle/Bomb.h"
#include "game/persistence/DataFolder.h"
#include "game/persistence/SaveData.h"
#include "platform/DeviceInfo.h"

namespace {

using namespace Kestrune;
using namespace Kestrune::DataPersistence;

class SaveFolder {
public:
    SaveFolder() {
        // What a played install holds besides the record.
        auto& store = m_Folder.Preferences();
        store.SetInt("sounds", 1);
        store.SetInt("music", 1);
        store.SetInt("vibrations", 0);
        store.SetInt("ConflictFoundAndUnResolved", 0);
        SaveData::LoadLocal();
        GameState& s = SaveData::State();
        s.Player.Name = "Ludo Champion";
        s.Player.TotalEarnings = 48250;
        s.Player.TotalGames = 312;
        s.Player.GameWins = 141;
        s.Player.Player2Wins = 60;
        s.Player.Player3Wins = 55;
        s.Player.Player4Wins = 56;
        s.Player.PawnCaptures = 907;
        s.Player.WinStreak = 4;
        s.Player.XP = 87;
        s.Currency = CurrencyData(23870, 145);
        s.ActiveBoardId = "board_design_1";
        s.Inventory[0] = Bomb::Create(37);
        SaveData::SaveLocal();
    }

private:
    BenchDataFolder m_Folder;
};

void BM_SaveLocal(benchmark::State& state) {
    SaveFolder folder;
    for (auto _ : state) {
        SaveData::State().Currency.Coins += 1;  // a real change, as every caller makes one
        SaveData::SaveLocal();
    }
}
BENCHMARK(BM_SaveLocal)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_LoadLocal(benchmark::State& state) {
    SaveFolder folder;
    for (auto _ : state) {
        SaveData::LoadLocal();
        benchmark::DoNotOptimize(SaveData::State().Currency.Coins);
    }
}
BENCHMARK(BM_LoadLocal)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Start-up as the splash screen does it: open the store file, then the start-up load.
void BM_OpenStoreAndLoadOnStartup(benchmark::State& state) {
    SaveFolder folder;
    const auto dir = Platform::DeviceInfo::DataDir();
    for (auto _ : state) {
        auto stores = DataFolder::OpenStores(dir);
        SaveData::LoadOnStartup();
        benchmark::DoNotOptimize(SaveData::State().Currency.Coins);
    }
}
BENCHMARK(BM_OpenStoreAndLoadOnStartup)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
