// Cost of the preference store's durable flush and of opening it, at the size the game
// keeps: a few settings, count slots and one encrypted save record of some kilobytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/prefs/PreferenceStore.h"

namespace {

using Kestrune::Engine::PreferenceStore;

struct Folder {
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrune-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        Path = pattern;
    }
    ~Folder() { std::filesystem::remove_all(Path); }
    std::filesystem::path Path;
};

void Fill(PreferenceStore& store, size_t recordBytes) {
    store.SetInt("sounds", 1);
    store.SetInt("music", 1);
    store.SetInt("vibrations", 0);
    for (int i = 0; i < 8; ++i) store.SetString("slot" + std::to_string(i), std::string(24, 'Q'));
    store.SetString("1583937645", std::string(recordBytes, 'A'));  // the save record, Base64
}

void BM_Flush(benchmark::State& state) {
    Folder folder;
    PreferenceStore store(folder.Path / "prefs.json");
    Fill(store, static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        if (!store.Flush()) state.SkipWithError("flush failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Flush)->Arg(4 << 10)->Arg(64 << 10)->Unit(benchmark::kMicrosecond);

void BM_Open(benchmark::State& state) {
    Folder folder;
    {
        PreferenceStore store(folder.Path / "prefs.json");
        Fill(store, static_cast<size_t>(state.range(0)));
        store.Flush();
    }
    for (auto _ : state) {
        PreferenceStore store(folder.Path / "prefs.json");
        benchmark::DoNotOptimize(store.Values().size());
    }
}
BENCHMARK(BM_Open)->Arg(4 << 10)->Arg(64 << 10)->Unit(benchmark::kMicrosecond);

}  // namespace
