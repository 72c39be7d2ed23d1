#include <gtest/gtest.h>

#include "MatchFixture.h"
#include "engine/core/Time.h"
#include "game/match/Square.h"
#include "game/match/SquarePieceArranger.h"
#include "game/match_ui/TimerUI.h"
#include "game/wallet/ProfileManager.h"

namespace Kestrune {
namespace {

using Enums::GameType;
using Enums::PlayerId;
using Enums::PlayersCount;
using MovesTest = TestSupport::MatchFixture;

TEST_F(MovesTest, MovablePiecesForARoll) {
    struct Case {
        std::vector<int> squares;  // seat One's four pieces
        int roll;
        std::vector<bool> movable;
    };
    // Home has to be reached exactly at 57: from 55 a 2 makes 57 and may move, a 3 makes 58 and
    // may not. In the last row 54 + 6 = 60 holds the first piece, 20 + 6 = 26 is free to go, and
    // the six lets both yard pieces out.
    const Case cases[] = {
        {{0, 0, 0, 0}, 6, {true, true, true, true}},     // a six takes any piece out
        {{0, 0, 0, 0}, 5, {false, false, false, false}}, // nothing to move
        {{55, 0, 0, 0}, 2, {true, false, false, false}}, // 55 covers 1 or 2
        {{55, 0, 0, 0}, 3, {false, false, false, false}},
        {{54, 20, 0, 0}, 3, {true, true, false, false}},
        {{54, 20, 0, 0}, 6, {false, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.squares[0] << "," << c.squares[1] << " roll " << c.roll);
        // A new match per row keeps the skipped turns and positions of one row out of the next,
        // and gives seat One the turn.
        Start(GameType::Local, PlayersCount::Two);
        for (int i = 0; i < 4; ++i) Place(PlayerId::One, i, c.squares[static_cast<size_t>(i)]);
        int nothing = 0;
        // Subscribed after the pieces are placed and before the roll, since the count is meant to
        // cover this one roll.
        auto sub = Seat(PlayerId::One)->NothingToMove.Subscribe([&](PlayerId) { ++nothing; });
        Roll(PlayerId::One, c.roll);
        bool any = false;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(PieceOf(PlayerId::One, i)->IsEnabled(), c.movable[static_cast<size_t>(i)]) << i;
            any = any || c.movable[static_cast<size_t>(i)];
        }
        // A dead roll, such as a 5 with four pieces in the yard, raises the event once and counts
        // as one skipped turn. A roll with a movable piece leaves both at 0.
        EXPECT_EQ(nothing, any ? 0 : 1);
        EXPECT_EQ(Seat(PlayerId::One)->GetSkipTurns(), any ? 0 : 1);
    }
}

TEST_F(MovesTest, ASixLeavesTheYardOntoTheStartCellAndAThreeFromFiftyFourFinishes) {
    Start(GameType::Local, PlayersCount::Two);
    Piece* p = PieceOf(PlayerId::One, 0);
    Roll(PlayerId::One, 6);
    ASSERT_EQ(Enabled(PlayerId::One).size(), 4u);
    Tap(p);
    Settle();
    EXPECT_EQ(p->GetSquaresMoved(), 1);
    // One square moved is the start cell itself, path position 0, so leaving the yard uses up the
    // whole six.
    EXPECT_EQ(p->GetCurrentSquare()->Name(), "202");
    EXPECT_NEAR((p->GetTransform().Position() - p->GetCurrentSquare()->GetTransform().Position()).Length(), 0, 0.5f);

    Start(GameType::Local, PlayersCount::Two);
    // The pointer from the first match belongs to the scene that was just replaced.
    p = PieceOf(PlayerId::One, 0);
    Place(PlayerId::One, 0, 54);
    int atEnd = 0, finished = 0;
    auto a = Piece::OnPieceAtEnd.Subscribe([&](Engine::Vec3) { ++atEnd; });
    // The event is shared by the whole class, so the handler compares addresses to count this
    // piece alone.
    auto f = Piece::OnPieceFinished.Subscribe([&](Piece& x) { finished += &x == p; });
    const int before = Seat(PlayerId::One)->GetScore();
    Roll(PlayerId::One, 3);
    Tap(p);
    Settle();
    EXPECT_TRUE(p->IsAtEnd());
    // 54 + 3 = 57, the exact end of the path.
    EXPECT_EQ(p->GetSquaresMoved(), 57);
    EXPECT_EQ(atEnd, 1);
    EXPECT_EQ(finished, 1);
    // A finished piece leaves its seat's list, which then holds the three still to be played.
    EXPECT_EQ(Seat(PlayerId::One)->GetPieces().size(), 3u);
    // 53 on the board became 56 carried by the finished piece.
    EXPECT_EQ(Seat(PlayerId::One)->GetScore(), before + 3);
    // A piece brought home with a 3 earns another roll.
    EXPECT_EQ(m_Turns.back().seat, PlayerId::One);
}

// Seat One's piece at 7 rolls 3 and stops on path position 9 (cell 122, not safe), or at 6 and
// stops on position 8 (cell 123, a star).
TEST_F(MovesTest, CapturesOnlyALoneOpponentOffSafeCells) {
    // Squares are counted from the seat's own start cell, so one cell has a different number for
    // each colour: cell 122 is 10 for seat One, 49 for Two and 36 for Three.
    struct Other {
        PlayerId seat;
        int index;
        int squares;
    };
    struct Case {
        const char* name;
        int from;
        std::vector<Other> others;
        std::vector<std::pair<PlayerId, int>> captured;
    };
    // On cell 122: Red at 49, Green at 36. On cell 123: Green at 35.
    const Case cases[] = {
        {"lone opponent", 7, {{PlayerId::Three, 0, 36}}, {{PlayerId::Three, 0}}},
        {"own piece beside a lone opponent", 7, {{PlayerId::Three, 0, 36}, {PlayerId::One, 1, 10}}, {{PlayerId::Three, 0}}},
        {"a pair of one colour", 7, {{PlayerId::Three, 0, 36}, {PlayerId::Three, 1, 36}}, {}},
        {"two colours", 7, {{PlayerId::Three, 0, 36}, {PlayerId::Two, 0, 49}}, {}},
        {"safe cell", 6, {{PlayerId::Three, 0, 35}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(GameType::Local, PlayersCount::Four);
        // Captures are compared with a count taken in the same match, so totals left by earlier
        // cases don't matter.
        const int capturesBefore = ProfileManager::Data().PawnCaptures;
        Place(PlayerId::One, 0, c.from);
        for (const Other& o : c.others) Place(o.seat, o.index, o.squares);
        std::vector<std::pair<PlayerId, int>> seen;
        auto sub = Piece::OnPieceCaptured.Subscribe([&](Piece&, Piece& v) { seen.push_back({v.GetOwner(), v.Id()}); });
        Roll(PlayerId::One, 3);
        Tap(PieceOf(PlayerId::One, 0));
        Settle();
        // Compares victims by seat and index, so a wrong victim or an extra capture fails as well
        // as a missing one.
        EXPECT_EQ(seen, c.captured);
        for (auto [seat, index] : c.captured) EXPECT_TRUE(PieceOf(seat, index)->IsAtBase());
        EXPECT_EQ(ProfileManager::Data().PawnCaptures, capturesBefore + static_cast<int>(c.captured.size()));
        // A capture earns another roll; otherwise the turn passes on.
        ASSERT_EQ(m_Turns.size(), 2u);
        EXPECT_EQ(m_Turns.back().seat, c.captured.empty() ? PlayerId::Two : PlayerId::One);
    }
}

TEST_F(MovesTest, ACapturedPieceHopsBackSquareBySquareThenToItsYard) {
    Start(GameType::Local, PlayersCount::Two);
    Place(PlayerId::One, 0, 7);
    Place(PlayerId::Three, 0, 36);  // cell 122
    Piece* victim = PieceOf(PlayerId::Three, 0);
    Roll(PlayerId::One, 3);
    Tap(PieceOf(PlayerId::One, 0));
    // Three steps of 0.26 s, then 36 hops of 0.05 s and one to the holder.
    m_Runner->RunFor(3 * 0.26 + 0.05);
    EXPECT_TRUE(GamePlay::WaitForBackOff());
    // The count drops to 0 as soon as the piece is captured, while it is still hopping back on
    // screen. The flag, not the count, tells when the flight is over.
    EXPECT_EQ(victim->GetSquaresMoved(), 0);
    // A tap on a die while a piece flies home is dropped.
    Dice* dice = Seat(PlayerId::One)->PlayerDice.Get();
    m_Runner->RunFor(0.9);
    EXPECT_TRUE(GamePlay::WaitForBackOff());
    // The flight lasts 37 * 0.05 = 1.85 s. 0.9 s of it has been run, so 0.95 s is left, with 0.1 s
    // to spare.
    m_Runner->RunFor(37 * 0.05 - 0.9 + 0.1);
    EXPECT_FALSE(GamePlay::WaitForBackOff());
    EXPECT_EQ(victim->GetCurrentSquare()->Name(), "24");  // back on its start cell's count
    const Engine::GameObject* holder = victim->GetGameObject().Parent();
    EXPECT_NEAR((victim->GetTransform().Position() - holder->GetTransform().Position()).Length(), 0, 0.5f);
    EXPECT_TRUE(dice->IsDiceEnabled());  // the capturer rolls again
    ASSERT_EQ(m_Turns.size(), 2u);
    EXPECT_EQ(m_Turns.back().seat, PlayerId::One);
    EXPECT_FALSE(Piece::CollisionInProgress());
}

TEST_F(MovesTest, CaptureBySeatThreeIsNotCountedForThePlayer) {
    Start(GameType::Local, PlayersCount::Two);
    const int before = ProfileManager::Data().PawnCaptures;
    Place(PlayerId::One, 0, 7);
    Place(PlayerId::Three, 0, 33);  // Green 33 + 3 lands on position 35: cell 122 again
    Roll(PlayerId::One, 3);         // seat One walks into the spot and passes the turn
    Tap(PieceOf(PlayerId::One, 0));
    Settle();
    // A 3 that captures nothing earns no extra roll, so seat Three is next and finds seat One
    // alone on cell 122.
    ASSERT_EQ(m_Turns.back().seat, PlayerId::Three);
    Roll(PlayerId::Three, 3);
    Tap(PieceOf(PlayerId::Three, 0));
    Settle();
    EXPECT_TRUE(PieceOf(PlayerId::One, 0)->IsAtBase());
    EXPECT_EQ(ProfileManager::Data().PawnCaptures, before);
}

TEST_F(MovesTest, SharedCellsShrinkPiecesIntoCornersAndTheLastOneGrowsBack) {
    using Enums::SquareCorner;
    // Corners go by a piece's place in the cell's counted list: the first takes the top left, the
    // second the bottom right.
    const SquareCorner order[] = {SquareCorner::TopLeft, SquareCorner::BottomRight, SquareCorner::TopRight,
                                  SquareCorner::BottomLeft};
    for (int n = 2; n <= 4; ++n) {
        SCOPED_TRACE(n);
        Start(GameType::Local, PlayersCount::Two);
        // n - 1 pieces wait on 12 and the last walks from 9 with a 3, so the cell is tested with
        // an arrival as well as with placed pieces.
        for (int i = 0; i < n - 1; ++i) Place(PlayerId::One, i, 12);
        // The last one walks in.
        Place(PlayerId::One, n - 1, 9);
        Roll(PlayerId::One, 3);
        Tap(PieceOf(PlayerId::One, n - 1));
        Settle();
        m_Runner->RunFor(0.5);
        auto* square = Engine::GameObject::Find("Board Transform")->FindInChildren("106")->GetComponent<Square>();
        ASSERT_EQ(square->GetCountedPieces().size(), static_cast<size_t>(n));
        const auto counted = square->GetCountedPieces();
        for (size_t i = 0; i < counted.size(); ++i) {
            Piece* p = counted[i];
            EXPECT_TRUE(p->IsArranged());
            EXPECT_NEAR(p->GetTransform().LocalScale().x, 0.5f, 1e-3f);
            // Offsets from the cell centre, in the cell's own frame.
            const Engine::Vec3 local =
                square->GetTransform().InverseTransformPoint(p->GetTransform().Position());
            const Engine::Vec2 corner = SquarePieceArranger::CornerPosition(order[i], {46, 46}, {68, 68});
            EXPECT_NEAR(local.x, corner.x, 0.5f) << i;
            EXPECT_NEAR(local.y, corner.y, 0.5f) << i;
        }
    }
    // Two share a cell; one leaves; the other is back to full size where its move ended.
    Start(GameType::Local, PlayersCount::Two);
    Place(PlayerId::One, 0, 12);
    Place(PlayerId::One, 1, 12);
    m_Runner->RunFor(0.5);
    Piece* stays = PieceOf(PlayerId::One, 0);
    Piece* leaves = PieceOf(PlayerId::One, 1);
    ASSERT_TRUE(stays->IsArranged());
    Roll(PlayerId::One, 2);
    Tap(leaves);
    // The walk of two squares takes about 0.52 s, so at 0.3 s the leaver is still moving; the
    // piece left behind must already be full size.
    m_Runner->RunFor(0.3);
    EXPECT_FALSE(stays->IsArranged());
    EXPECT_NEAR(stays->GetTransform().LocalScale().x, 1.0f, 1e-3f);
    Engine::GameObject* cell = stays->GetCurrentSquare();
    EXPECT_NEAR((stays->GetTransform().Position() - cell->GetTransform().Position()).Length(), 0, 0.5f);
}

TEST_F(MovesTest, TheTimerMovesASinglePieceAndWaitsForATapWithTwo) {
    Start(GameType::Local, PlayersCount::Two);
    Place(PlayerId::One, 0, 10);
    Roll(PlayerId::One, 4);
    auto* timer = Seat(PlayerId::One)->TimerRef.Get();
    EXPECT_TRUE(timer->GetGameObject().ActiveSelf());
    // With one movable piece nobody has to tap: when the time runs out the piece moves by itself,
    // from 10 to 14.
    m_Runner->RunFor(GameScene::TimerDuration + 0.3);
    EXPECT_FALSE(timer->GetGameObject().ActiveSelf());
    Settle();
    EXPECT_EQ(PieceOf(PlayerId::One, 0)->GetSquaresMoved(), 14);

    Start(GameType::Local, PlayersCount::Two);
    Place(PlayerId::One, 0, 10);
    Place(PlayerId::One, 1, 20);
    Roll(PlayerId::One, 4);
    timer = Seat(PlayerId::One)->TimerRef.Get();
    EXPECT_FALSE(timer->GetGameObject().ActiveSelf());
    // Twice the duration shows that no late timer picks a piece when there is a choice.
    m_Runner->RunFor(GameScene::TimerDuration * 2);
    EXPECT_EQ(Enabled(PlayerId::One).size(), 2u);  // still waiting
    EXPECT_EQ(PieceOf(PlayerId::One, 0)->GetSquaresMoved(), 10);
}

TEST_F(MovesTest, ATimerStoppedByAMoveNeverFiresAndRestartsFull) {
    Start(GameType::Local, PlayersCount::Two);
    Place(PlayerId::One, 0, 10);
    Roll(PlayerId::One, 4);
    auto* timer = dynamic_cast<TimerUI*>(Seat(PlayerId::One)->TimerRef.Get());
    ASSERT_NE(timer, nullptr);
    int ends = 0;
    timer->OnTimerEnd.AddListener([&] { ++ends; });
    m_Runner->RunFor(2);
    EXPECT_LT(timer->GetFill(), 0.8f);
    Tap(PieceOf(PlayerId::One, 0));
    m_Runner->RunFor(GameScene::TimerDuration + 1);
    EXPECT_EQ(ends, 0);
    timer->GetGameObject().SetActive(true);
    EXPECT_FLOAT_EQ(timer->GetFill(), 1.0f);
}

TEST_F(MovesTest, ABotWaitsBetweenOneSecondAndTheTimerLessOneThenMoves) {
    for (uint64_t seed : {3u, 4u, 5u, 6u, 7u}) {
        SCOPED_TRACE(seed);
        Start(GameType::WithBot, PlayersCount::Two, Enums::PlayerColor::Blue, seed);
        // Seat One: forced six, out, then a 1 and the turn passes to the bot.
        Roll(PlayerId::One, 6);
        Tap(PieceOf(PlayerId::One, 0));
        Settle();
        Roll(PlayerId::One, 1);
        Tap(PieceOf(PlayerId::One, 0));
        Settle();
        ASSERT_EQ(m_Turns.back().seat, PlayerId::Three);
        Place(PlayerId::Three, 0, 5);
        Place(PlayerId::Three, 1, 9);
        Seat(PlayerId::Three)->SetDiceRoll(2);
        double movedAt = -1, rolledAt = -1;
        auto r = Seat(PlayerId::Three)->PlayerDice->OnRoll.Subscribe([&](PlayerId, int) {
            if (movedAt < 0) rolledAt = Engine::Time::TimeSinceStart();
        });
        // The bot's die may already be rolling (then it lands at random): whichever piece it
        // moves, the wait is measured from the roll that moved it.
        std::vector<Engine::Subscription> moves;
        for (int i = 0; i < 4; ++i)
            moves.push_back(PieceOf(PlayerId::Three, i)->MoveStart.Subscribe([&](Piece*) {
                if (movedAt < 0) movedAt = Engine::Time::TimeSinceStart();
            }));
        m_Runner->RunUntil([&] { return movedAt >= 0; }, 30);
        ASSERT_GE(rolledAt, 0);
        const double wait = movedAt - rolledAt;
        EXPECT_GE(wait, 1.0 + 0.1 - 0.05);
        EXPECT_LE(wait, GameScene::TimerDuration - 1 + 0.1 + 0.05);
        // It moved before its timer ran out.
        EXPECT_FALSE(Seat(PlayerId::Three)->TimerRef->GetGameObject().ActiveSelf());
    }
}

}  // namespace
}  // namespace Kestrune
