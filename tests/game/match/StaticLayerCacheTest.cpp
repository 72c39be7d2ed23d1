// The renderer's static layer cache against drawing every layer every frame: matches in play
// (dice tumbling, pieces walking, bots taking turns, each board design and turn), every frame
// rendered both ways at the same moment must not differ by a single pixel, and the cache must
// actually be used.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "MatchFixture.h"
#include "TapForSeatOne.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/ui/Button.h"
#include "game/match/Dice.h"
#include "game/match/GamePlay.h"
#include "game/match/Piece.h"
#include "game/match/Player.h"

namespace Kestrune {
namespace {

using Enums::PlayerColor;
using StaticLayerCacheTest = TestSupport::MatchFixture;
using TestSupport::TapForSeatOne;

// Pixels that differ between the surface and the copy taken before.
int DifferingPixels(SDL_Surface* surface, const std::vector<uint32_t>& before) {
    int differ = 0;
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) differ += row[x] != before[size_t(y * surface->w + x)];
    }
    return differ;
}

std::vector<uint32_t> Pixels(SDL_Surface* surface) {
    std::vector<uint32_t> out(size_t(surface->w * surface->h));
    for (int y = 0; y < surface->h; ++y)
        std::memcpy(&out[size_t(y * surface->w)], static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch,
                    size_t(surface->w) * 4);
    return out;
}

TEST_F(StaticLayerCacheTest, CachedFramesMatchFullyDrawnFramesPixelForPixel) {
    struct Case {
        const char* board;
        Enums::PlayersCount count;
        PlayerColor color;  // the board turns to put it at the bottom
        Enums::GameMode mode;
        int width, height;  // letterboxed when not 9:16
    };
    const Case cases[] = {
        {"board_design_0", Enums::PlayersCount::Four, PlayerColor::Blue, Enums::GameMode::Classic, 540, 960},
        {"board_design_1", Enums::PlayersCount::Two, PlayerColor::Red, Enums::GameMode::Classic, 540, 960},
        {"board_design_3", Enums::PlayersCount::Four, PlayerColor::Green, Enums::GameMode::Battle, 540, 960},
        {"board_design_4", Enums::PlayersCount::Four, PlayerColor::Yellow, Enums::GameMode::Classic, 640, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        DataPersistence::SaveData::State().ActiveBoardId = c.board;
        StartMatch(Enums::GameType::WithBot, c.count, c.mode, c.color, 23);
        auto& render = Engine::RenderService::Get();
        render.SetRenderer(std::make_unique<Engine::OffscreenRenderer>(c.width, c.height));
        auto* r = render.As<Engine::OffscreenRenderer>();
        ASSERT_TRUE(r && r->Ok()) << (r ? r->Error() : "no renderer");
        auto* gp = m_Runner->GetEngine().FindObjectOfType<GamePlay>();
        ASSERT_NE(gp, nullptr);
        int cachedFrames = 0, frames = 0;
        for (int frame = 0; frame < 150 && !gp->IsGameOver(); ++frame, ++frames) {
            TapForSeatOne(*gp);
            m_Runner->Step();
            r->SetStaticLayerCache(true);
            r->RenderFrame(m_Runner->GetEngine());
            cachedFrames += r->CachedDrawCount() > 0;
            const auto cached = Pixels(r->Surface());
            r->SetStaticLayerCache(false);
            r->RenderFrame(m_Runner->GetEngine());
            ASSERT_EQ(DifferingPixels(r->Surface(), cached), 0) << "frame " << frame;
        }
        EXPECT_GT(cachedFrames, frames / 2) << "the cache was hardly used";
        r->SetStaticLayerCache(true);
        StopGame();
    }
}

}  // namespace
}  // namespace Kestrune
