/*
 * Checks the board's fixed data and the set-up of a match built on it. The first tests need no
 * running match: they hold the four colour paths, the rank rewards and the colour mapping against
 * literal tables. The SetupTest cases start real matches through the shared fixture, then read
 * seats, pieces, avatars, timers and the board's turn back from the scene. PlayerColor values
 * double as indices throughout, in the order Blue, Red, Green, Yellow, so reordering that enum
 * breaks the tables here. The last test also ends a match and checks that the static match state
 * goes back to its defaults.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "MatchFixture.h"
#include "engine/ui/Image.h"
#include "game/match/Board.h"
#include "game/match/BoardSetup.h"
#include "game/match/PlayerPaths.h"
#include "game/common/PlayerPathsScriptable.h"
#include "game/match_ui/Avatar.h"
#include "game/match_ui/TimerUI.h"

namespace Kestrune {
namespace {

using Enums::PlayerColor;
using Enums::PlayerId;
using Enums::PlayersCount;
using Scriptables::PlayerPathsScriptable;

TEST(PlayerPathsData, FourPathsShareOneRingAndKeepTheirHomeColumns) {
    PlayerPathsScriptable data;
    ASSERT_EQ(data.Data.size(), 4u);
    const auto& ring = PlayerPathsScriptable::Ring();
    // The set drops duplicates, so a size of 52 proves that many distinct ring cells.
    const std::set<int> ringCells(ring.begin(), ring.end());
    EXPECT_EQ(ringCells.size(), 52u);
    // A multiset keeps repeats, so a home cell shared by two colours, or listed twice in one path,
    // shows up as a count above 1 after the loop.
    std::multiset<int> homeCells;
    for (int c = 0; c < 4; ++c) {
        const auto& info = data.Data[static_cast<size_t>(c)];
        EXPECT_EQ(info.Key, std::to_string(c + 1));
        EXPECT_EQ(info.Color, static_cast<PlayerColor>(c));
        // Must stop the test on failure, since the loops below index up to 56. Positions 0 to 50
        // lie on the ring and 51 to 56 in the colour's own home column.
        ASSERT_EQ(info.Path.size(), 57u);
        for (int p = 0; p <= 50; ++p) EXPECT_TRUE(ringCells.count(info.Path[static_cast<size_t>(p)])) << c << " " << p;
        for (int p = 51; p <= 56; ++p) {
            EXPECT_FALSE(ringCells.count(info.Path[static_cast<size_t>(p)]));
            homeCells.insert(info.Path[static_cast<size_t>(p)]);
        }
        // Every step goes to a neighbouring cell, or cuts one of the four inner corners.
        for (int p = 1; p < 57; ++p) {
            // Cells are numbered row by row, 15 to a row: a step sideways changes the number by 1,
            // a step up or down by 15, a diagonal by 14 or 16. Blue goes from 142 to 126 between
            // positions 4 and 5, a difference of 16.
            const int d = std::abs(info.Path[static_cast<size_t>(p)] - info.Path[static_cast<size_t>(p - 1)]);
            EXPECT_TRUE(d == 1 || d == 15 || d == 16 || d == 14) << c << " " << p;
        }
    }
    for (int cell : homeCells) EXPECT_EQ(homeCells.count(cell), 1u);

    // Rows of the path table.
    struct Row {
        int position;
        int blue, red, green, yellow;
    };
    // The colours start a quarter of the ring apart, 52 / 4 = 13 cells. Blue therefore stands on
    // Red's start, 92, at position 13 and on Green's start, 24, at position 26.
    const Row rows[] = {{0, 202, 92, 24, 134},   {4, 142, 96, 84, 130},   {5, 126, 82, 100, 144},
                        {12, 91, 9, 135, 217},   {13, 92, 24, 134, 202},  {26, 24, 134, 202, 92},
                        {38, 135, 217, 91, 9},   {50, 218, 106, 8, 120},  {51, 203, 107, 23, 119},
                        {53, 173, 109, 53, 117}, {56, 128, 112, 98, 114}};
    for (const Row& r : rows) {
        const size_t p = static_cast<size_t>(r.position);
        EXPECT_EQ(data.Data[0].Path[p], r.blue) << r.position;
        EXPECT_EQ(data.Data[1].Path[p], r.red) << r.position;
        EXPECT_EQ(data.Data[2].Path[p], r.green) << r.position;
        EXPECT_EQ(data.Data[3].Path[p], r.yellow) << r.position;
    }
    auto has = [](const std::vector<int32_t>& path, int cell) { return std::count(path.begin(), path.end(), cell) > 0; };
    // A path covers 51 of the 52 ring cells. Blue turns off at 218 into its home column at 203, so
    // it never reaches 217, the cell just before its start at 202, while the other three pass
    // through it.
    EXPECT_FALSE(has(data.Data[0].Path, 217));
    EXPECT_TRUE(has(data.Data[1].Path, 217) && has(data.Data[2].Path, 217) && has(data.Data[3].Path, 217));
}

TEST(GameManagerRewards, RankTable) {
    // Ranks outside 1 to 4 pay nothing, including zero and negative ones.
    const std::pair<int, int> table[] = {{0, 0}, {1, 100}, {2, 50}, {3, 25}, {4, 10}, {5, 0}, {-1, 0}};
    for (auto [rank, coins] : table) EXPECT_EQ(GameManager::GetRewardByRank(rank), coins) << rank;
}

TEST(BoardSetupNames, ColourMapAndPieceNames) {
    // (C - L) mod 4, for every local colour.
    const PlayerColor expected[4][4] = {{PlayerColor::Blue, PlayerColor::Red, PlayerColor::Green, PlayerColor::Yellow},
                                        {PlayerColor::Yellow, PlayerColor::Blue, PlayerColor::Red, PlayerColor::Green},
                                        {PlayerColor::Green, PlayerColor::Yellow, PlayerColor::Blue, PlayerColor::Red},
                                        {PlayerColor::Red, PlayerColor::Green, PlayerColor::Yellow, PlayerColor::Blue}};
    for (int l = 0; l < 4; ++l) {
        // The remainder must wrap to a non-negative value: for local Red (1) and Blue (0), 0 - 1
        // gives 3, which is Yellow.
        const auto map = BoardSetup::GetColorBasedOnPlayer1Color(static_cast<PlayerColor>(l));
        for (int c = 0; c < 4; ++c) EXPECT_EQ(map.at(static_cast<PlayerColor>(c)), expected[l][c]) << l << c;
    }
    // The piece index counts from 0, the number in the name from 1.
    EXPECT_EQ(BoardSetup::GetPieceName(PlayerId::One, PlayerColor::Blue, 0), "(Player One) Blue Piece 1");
}

using SetupTest = TestSupport::MatchFixture;

TEST_F(SetupTest, SeatsColoursPiecesAndBoardTurnFollowTheSettings) {
    struct Case {
        PlayerColor local;
        PlayersCount count;
        PlayerColor seatColors[4];
        bool hasPieces[4];
        float rotation;
    };
    // Seat s takes colour (local + s) mod 4, and the board turns 90 degrees per step of the local
    // colour: Green is 2, so seat Two is Yellow and the turn is 180. Two players sit at seats One
    // and Three, facing each other; three leave only the fourth seat empty.
    const Case cases[] = {
        {PlayerColor::Green, PlayersCount::Four,
         {PlayerColor::Green, PlayerColor::Yellow, PlayerColor::Blue, PlayerColor::Red}, {true, true, true, true}, 180},
        {PlayerColor::Blue, PlayersCount::Two, {PlayerColor::Blue, PlayerColor::Red, PlayerColor::Green, PlayerColor::Yellow},
         {true, false, true, false}, 0},
        {PlayerColor::Yellow, PlayersCount::Three,
         {PlayerColor::Yellow, PlayerColor::Blue, PlayerColor::Red, PlayerColor::Green}, {true, true, true, false}, 270},
        {PlayerColor::Red, PlayersCount::Two, {PlayerColor::Red, PlayerColor::Green, PlayerColor::Yellow, PlayerColor::Blue},
         {true, false, true, false}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Enums::ToString(c.local)) + " " + std::to_string(static_cast<int>(c.count)));
        Start(Enums::GameType::WithBot, c.count, c.local);
        for (int s = 0; s < 4; ++s) {
            // An unused seat still exists in the scene, but is inactive and owns no pieces.
            Player* seat = Seat(static_cast<PlayerId>(s));
            ASSERT_NE(seat, nullptr);
            EXPECT_EQ(seat->GetGameObject().ActiveSelf(), c.hasPieces[s]) << s;
            EXPECT_EQ(seat->GetPieces().size(), c.hasPieces[s] ? 4u : 0u) << s;
            if (c.hasPieces[s]) {
                EXPECT_EQ(seat->GetColor(), c.seatColors[s]) << s;
                // The frame and the turn timer's ring take the seat colour.
                const auto* avatar = dynamic_cast<const Avatar*>(seat->GetAvatar());
                const auto* timer = dynamic_cast<const TimerUI*>(seat->TimerRef.Get());
                ASSERT_TRUE(avatar && timer) << s;
                // Listed in PlayerColor order, because the seat's colour picks the entry.
                const Engine::SpritePtr frames[4] = {avatar->BlueFrame, avatar->RedFrame, avatar->GreenFrame,
                                                     avatar->YellowFrame};
                const auto& rings = timer->Rings;
                const auto k = static_cast<size_t>(c.seatColors[s]);
                EXPECT_EQ(avatar->FrameImage->sprite, frames[k]) << s;
                EXPECT_EQ(timer->GetComponent<Engine::Image>()->sprite, rings[k]) << s;
            }
        }
        Engine::GameObject* board = Engine::GameObject::Find("Board Transform");
        ASSERT_NE(board, nullptr);
        // Adding 360 before the remainder brings a negative angle into range, so -90 compares as
        // 270.
        EXPECT_NEAR(std::fmod(board->GetTransform().LocalEulerAngles().z + 360.0f, 360.0f), c.rotation, 0.01f);
        // The local colour's pieces wait in the bottom-left yard on screen.
        Piece* mine = PieceOf(PlayerId::One, 0);
        EXPECT_LT(mine->GetTransform().Position().x, -200);
        EXPECT_LT(mine->GetTransform().Position().y, -200);
        // Against bots, seat One starts with a forced six.
        ASSERT_FALSE(m_Turns.empty());
        EXPECT_EQ(m_Turns.front().seat, PlayerId::One);
        EXPECT_TRUE(m_Turns.front().forced);
    }
}

TEST_F(SetupTest, TwoSeatPieceNamesPathsAndReset) {
    Start(Enums::GameType::Local, PlayersCount::Two, PlayerColor::Blue);
    for (int i = 0; i < 4; ++i) {
        Piece* p = PieceOf(PlayerId::Three, i);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetGameObject().Name(), "(Player Three) Green Piece " + std::to_string(i + 1));
        EXPECT_TRUE(p->IsAtBase());
        EXPECT_EQ(p->GetPathLength(), 57);
    }
    // The path holds the board's own cell objects: Green starts on cell 24.
    Piece* green = PieceOf(PlayerId::Three, 0);
    // A six brings the piece out of base onto position 0 of its path.
    green->ActivateWithToken(6);
    EXPECT_EQ(green->GetTargetSquare()->Name(), "24");
    // Pass-and-play: no forced six, seat One first.
    ASSERT_FALSE(m_Turns.empty());
    EXPECT_FALSE(m_Turns.front().forced);

    auto* paths = Eng().FindObjectOfType<PlayerPaths>();
    auto before = paths->GetPath(PlayerColor::Red);
    // A second Init must build new paths, not extend the old ones: appending would leave 114
    // cells.
    paths->Init(&Eng().FindObjectOfType<Board>()->GetGridParent()->GetGameObject());
    EXPECT_NE(paths->GetPath(PlayerColor::Red), before);  // replaced
    EXPECT_EQ(paths->GetPath(PlayerColor::Red)->size(), 57u);

    // Battle here and Local at the start both differ from the defaults, so reading Classic and
    // WithBot afterwards proves a reset took place.
    GameManager::SetGameMode(Enums::GameMode::Battle);
    m_Runner.reset();  // leaving the scene
    EXPECT_EQ(GameManager::GetGameMode(), Enums::GameMode::Classic);
    EXPECT_EQ(GameManager::GetGameType(), Enums::GameType::WithBot);
    EXPECT_EQ(GameManager::GetPlayerColor(), PlayerColor::Blue);
    EXPECT_EQ(GameManager::GetPlayerCount(), PlayersCount::Two);
    // This state is static and outlives the scene, so a piece left here would point into a
    // destroyed match.
    EXPECT_EQ(GameManager::GetLastMovedPiece(), nullptr);
    EXPECT_FALSE(GamePlay::WaitForBackOff());
}

}  // namespace
}  // namespace Kestrune
