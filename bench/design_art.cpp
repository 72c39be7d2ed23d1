// Drawing the designs' pictures: a board at full-screen width (1080 px, a phone's match scene),
// a piece, a die thumbnail, and loading every design folder. The board is drawn once per size it
// is shown at, on the main thread while the match scene loads.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/AssetFolder.h"
#include "game/inventory/BoardManager.h"
#include "game/inventory/DiceManager.h"
#include "game/inventory/PieceManager.h"

namespace {

using namespace Kestrune;

void UseSourceAssets() {
    if (const char* src = std::getenv("KESTRUNE_SOURCE_DIR")) Platform::AssetFolder::SetRoot(std::filesystem::path(src) / "assets");
}

// Draws the sprite afresh at about w x h: a size one pixel larger each time, so no cached
// raster is reused (the sprite keeps a few recent sizes and drops the oldest).
void Draw(benchmark::State& state, Engine::SpritePtr (*pick)(int), int w, int h) {
    UseSourceAssets();
    static int i = 0;  // across repetitions too
    for (auto _ : state) {
        Engine::SpritePtr sprite = pick(static_cast<int>(state.range(0)));
        if (!sprite) {
            state.SkipWithError("no design");
            return;
        }
        const int k = i++ % 16;
        benchmark::DoNotOptimize(sprite->Pixels(w + k, h + k, 1).surface);
    }
}

Engine::SpritePtr Board(int i) {
    const auto& list = Managers::BoardManager::Get();
    return i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)]->ImageSprite : nullptr;
}
Engine::SpritePtr Piece(int i) {
    const auto& list = Managers::PieceManager::Get();
    return i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)]->PieceSprites[0].Sprite : nullptr;
}
Engine::SpritePtr DiceThumb(int i) {
    const auto& list = Managers::DiceManager::Get();
    return i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)]->ThumbnailSprite : nullptr;
}

void BM_BoardAt1080(benchmark::State& s) { Draw(s, &Board, 1080, 1080); }
void BM_PieceAt1080Screen(benchmark::State& s) { Draw(s, &Piece, 62, 84); }
void BM_DiceThumbnail(benchmark::State& s) { Draw(s, &DiceThumb, 220, 220); }

void BM_LoadAllDesigns(benchmark::State& state) {
    UseSourceAssets();
    for (auto _ : state) {
        Managers::BoardManager::Unload();
        Managers::PieceManager::Unload();
        Managers::DiceManager::Unload();
        benchmark::DoNotOptimize(Managers::BoardManager::Get().size() + Managers::PieceManager::Get().size() +
                                 Managers::DiceManager::Get().size());
    }
}

BENCHMARK(BM_BoardAt1080)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PieceAt1080Screen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DiceThumbnail)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAllDesigns)->Unit(benchmark::kMicrosecond);

}  // namespace
