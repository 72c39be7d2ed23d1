// A bot's thinking time: one Hard decision (the board gathered, every movable piece scored) in a
// four-seat Battle match with twelve pieces out, and the arming decision that may follow.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/HeadlessRunner.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/match/BotStrategy.h"
#include "game/match/GameManager.h"
#include "game/match/GamePlay.h"
#include "game/match/Piece.h"
#include "game/match/Player.h"
#include "game/persistence/SaveData.h"
#include "game/scenes/GameScene.h"
#include "platform/AnalyticsSink.h"

namespace {

using namespace Kestrune;
using Enums::PlayerId;

// Sets up a live match in a fixed position for the benchmarks below. `seat` and the pieces in
// `movable` belong to the scene that `runner` holds, so they must not be used once it is reset.
struct Board {
    Engine::PreferenceStore store;
    std::unique_ptr<Engine::HeadlessRunner> runner;
    Player* seat = nullptr;
    std::vector<Piece*> movable;

    Board() {
        Platform::AnalyticsSink::SetCollectionEnabled(false);
        // Made current before LoadLocal, so the save record lives in this store and not in a
        // player's own.
        Engine::PreferenceStore::SetCurrent(&store);
        DataPersistence::SaveData::LoadLocal();
        // The match options are in place before the scene that plays by them is loaded.
        GameManager::SetPlayerCount(Enums::PlayersCount::Four);
        GameManager::SetGameType(Enums::GameType::WithBot);
        GameManager::SetGameMode(Enums::GameMode::Battle);
        GameManager::SetBotLevel(Enums::BotLevel::Hard);
        runner = std::make_unique<Engine::HeadlessRunner>(5);
        GameScene::Register(runner->GetEngine());
        runner->LoadScene(GameScene::Name);
        runner->Step();
        // Three pieces of every seat spread over the track, one left in the yard.
        const int squares[4][3] = {{3, 17, 30}, {8, 22, 41}, {12, 26, 35}, {5, 19, 47}};
        GamePlay* gp = runner->GetEngine().FindObjectOfType<GamePlay>();
        // The row of squares follows the player's Id, not the loop order, so Ids must convert to 0
        // to 3. The fourth piece is not touched.
        for (Player* p : gp->GetPlayers()) {
            const auto pieces = p->GetPieces();
            for (int i = 0; i < 3; ++i)
                pieces[static_cast<size_t>(i)]->PlaceAt(squares[static_cast<int>(p->Id)][i]);
            if (p->Id == PlayerId::Two) seat = p;
        }
        runner->Step();
        for (Piece* p : seat->GetPieces())
            if (!p->IsAtBase()) {
                // Each candidate gets the same 4, so the choice is between pieces and not between
                // tokens. Skipping the piece at base leaves three.
                p->ActivateWithToken(4);
                movable.push_back(p);
            }
    }
    // The runner goes first, while the store is still current for whatever the scene does on its
    // way out. The global pointer is then cleared because the store dies with this object.
    ~Board() {
        runner.reset();
        Engine::PreferenceStore::SetCurrent(nullptr);
    }
};

// The board is built once, outside the timed loop. The chosen piece is not moved here, so the
// benchmark itself leaves the position as it was.
void BM_HardDecision(benchmark::State& state) {
    Board b;
    for (auto _ : state) {
        Piece* chosen = BotStrategy::ChooseMove(Enums::BotLevel::Hard, b.movable, b.seat->GetBoard(), MatchState::Get().Bots);
        benchmark::DoNotOptimize(chosen);
    }
    state.SetLabel("12 pieces out, 3 of them movable");
}
BENCHMARK(BM_HardDecision)->Unit(benchmark::kMicrosecond);

// Asks about the first movable piece only, so the figure is for one piece, not for all three.
void BM_HardArming(benchmark::State& state) {
    Board b;
    for (auto _ : state) {
        const bool arm =
            BotStrategy::WantsBomb(Enums::BotLevel::Hard, *b.movable.front(), b.seat->GetBoard());
        benchmark::DoNotOptimize(arm);
    }
}
BENCHMARK(BM_HardArming)->Unit(benchmark::kMicrosecond);

}  // namespace
