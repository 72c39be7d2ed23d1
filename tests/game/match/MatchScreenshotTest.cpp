#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "MatchFixture.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderService.h"

namespace Kestrune {
namespace {

using Enums::PlayerId;
using ShotTest = TestSupport::MatchFixture;

// Matches in progress rendered to PNG (regenerate: run this test; the files go to
// $KESTRUNE_TEST_BIN_DIR/screenshots, or the temp folder).
TEST_F(ShotTest, MatchesInProgressRenderToPng) {
    struct Case {
        const char* file;
        const char* board;
        const char* piece;
        Enums::PlayersCount count;
        Enums::PlayerColor color;
    };
    const Case cases[] = {{"match_two_seats_board0.png", "board_design_0", "piece_design_0", Enums::PlayersCount::Two,
                           Enums::PlayerColor::Blue},
                          {"match_four_seats_board1.png", "board_design_1", "piece_design_1",
                           Enums::PlayersCount::Four, Enums::PlayerColor::Green}};
    const char* bin = std::getenv("KESTRUNE_TEST_BIN_DIR");
    const auto dir = (bin ? std::filesystem::path(bin) : std::filesystem::temp_directory_path()) / "screenshots";
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        DataPersistence::SaveData::State().ActiveBoardId = c.board;
        DataPersistence::SaveData::State().ActivePieceId = c.piece;
        Start(Enums::GameType::Local, c.count, c.color);
        // Pieces out, two sharing a cell, one about to move.
        Place(PlayerId::One, 0, 12);
        Place(PlayerId::One, 1, 12);
        Place(PlayerId::One, 2, 20);
        Place(PlayerId::Three, 0, 9);
        Place(PlayerId::Three, 1, 30);
        if (c.count == Enums::PlayersCount::Four) {
            Place(PlayerId::Two, 0, 25);
            Place(PlayerId::Four, 0, 40);
            Place(PlayerId::Four, 1, 40);
            Place(PlayerId::Four, 2, 40);
        }
        m_Runner->RunFor(0.6);
        Roll(PlayerId::One, 4);
        m_Runner->RunFor(0.7);
        auto& render = Engine::RenderService::Get();
        render.SetRenderer(std::make_unique<Engine::OffscreenRenderer>(540, 960));
        m_Runner->Step();
        auto* r = render.As<Engine::OffscreenRenderer>();
        ASSERT_TRUE(r && r->Ok());
        ASSERT_TRUE(r->SavePng(dir / c.file)) << r->Error();
        std::set<uint32_t> colors;
        for (int y = 0; y < 960; y += 16)
            for (int x = 0; x < 540; x += 16) colors.insert(r->PixelAt(x, y));
        EXPECT_GT(colors.size(), 40u) << c.file;
    }
}

}  // namespace
}  // namespace Kestrune
