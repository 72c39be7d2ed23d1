// The match written when the app leaves the screen or closes, mid-turn as much as between turns:
// a resume always starts from the last turn given, with every move before it resolved.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "../battle/BattleFixture.h"
#include "MatchFixture.h"
#include "engine/core/Application.h"
#include "game/battle/Bomb.h"
#include "game/battle/PieceBomb.h"
#include "game/match/MatchResume.h"
#include "game/match_ui/ConfirmExitPopup.h"
#include "game/persistence/DataFolder.h"
#include "game/persistence/MatchSnapshotStore.h"
#include "game/match_ui/TimeSpentDisplay.h"
#include "game/persistence/SealedEntry.h"

namespace Kestrune {
namespace {

using DataPersistence::MatchSnapshot;
using DataPersistence::MatchSnapshotStore;
using Enums::GameMode;
using Enums::GameType;
using Enums::PlayerId;
using Enums::PlayersCount;
using Bomb = MatchSnapshot::BombState;

struct Stop {
    const char* name;
    std::function<void()> raise;
};
const Stop Stops[] = {
    {"the app goes to the background", [] { Engine::Application::OnPause.Raise(true); }},
    {"the window loses the focus", [] { Engine::Application::OnFocus.Raise(false); }},
    {"the app closes", [] { Engine::Application::OnQuit.Raise(); }},
};

class SnapshotWhenTheAppStopsTest : public TestSupport::MatchFixture {
protected:
    void BeforeLoad() override {
        MatchFixture::BeforeLoad();
        m_Battle.Runner = m_Runner.get();
    }
    TestSupport::BattleBoard m_Battle;
    bool m_Exploded = false;
    Engine::Subscription m_ExplodeSub;
    static MatchSnapshot Stored() {
        auto s = MatchSnapshotStore::Load();
        EXPECT_TRUE(s);
        return s ? *s : MatchSnapshot{};
    }
    static MatchSnapshot WithClock(MatchSnapshot s, double clock) {
        s.ClockSeconds = clock;
        return s;
    }
    // Resumes `s` in a new engine as the start screen does; the resumed match writes its turn
    // again, which is returned.
    MatchSnapshot Resume(const MatchSnapshot& s) {
        StartMatch(s.Type, s.Count, s.Mode, Enums::PlayerColor::Blue, 11, MatchResume::Request(s));
        EXPECT_FALSE(MatchResume::Pending());
        return Stored();
    }
    // Seat One at 7 and seat Three at 36, seat One to play: a 3 captures, a 2 only moves.
    MatchSnapshot OneFacingACapture() {
        Place(PlayerId::One, 0, 5);
        Place(PlayerId::Three, 0, 35);
        Roll(PlayerId::One, 2);
        Tap(PieceOf(PlayerId::One, 0));
        Settle();
        Roll(PlayerId::Three, 1);
        Tap(PieceOf(PlayerId::Three, 0));
        Settle();
        return Stored();
    }
};

TEST_F(SnapshotWhenTheAppStopsTest, EachWayTheAppStopsWritesTheTurnUnderWayWithTheClockOfNow) {
    for (const Stop& stop : Stops) {
        SCOPED_TRACE(stop.name);
        Start(GameType::Local, PlayersCount::Two);
        Roll(PlayerId::One, 6);
        Tap(PieceOf(PlayerId::One, 0));
        Settle();
        const MatchSnapshot atTurn = Stored();
        ASSERT_TRUE(atTurn.ExtraTurnPending);

        // Coming back and gaining the focus write nothing; only the clock moves on, as it is
        // kept each second for a kill that gives no warning.
        m_Runner->RunFor(2);
        Engine::Application::OnPause.Raise(false);
        Engine::Application::OnFocus.Raise(true);
        const MatchSnapshot running = Stored();
        EXPECT_EQ(WithClock(running, atTurn.ClockSeconds), atTurn);
        EXPECT_NEAR(running.ClockSeconds, MatchState::Get().ClockSeconds(), GamePlay::ClockKeepSeconds);

        // Rolled, not yet moved: the turn is not over, so the snapshot is still its start.
        Roll(PlayerId::One, 4);
        const double now = MatchState::Get().ClockSeconds();
        stop.raise();
        const MatchSnapshot kept = Stored();
        EXPECT_NEAR(kept.ClockSeconds, now, 1e-6);
        EXPECT_GT(kept.ClockSeconds, atTurn.ClockSeconds + 2.5);
        EXPECT_EQ(WithClock(kept, atTurn.ClockSeconds), atTurn);
        // On disk already, as the next start reads it.
        const auto onDisk = Engine::PreferenceStore::ReadFile(DataPersistence::DataFolder::PreferenceFile(m_DataDir));
        ASSERT_TRUE(onDisk.Values.count(MatchSnapshotStore::Key()));
        const auto stored = DataPersistence::SealedEntry::Read(onDisk.Values, MatchSnapshotStore::Key());
        EXPECT_EQ(stored.State, DataPersistence::SealedEntry::Seal::Valid);
        EXPECT_EQ(MatchSnapshot::Read(stored.Text), kept);
    }
}

TEST_F(SnapshotWhenTheAppStopsTest, AMatchGivenUpOrFinishedIsNotWrittenAgain) {
    for (const Stop& stop : Stops) {
        SCOPED_TRACE(stop.name);
        // Given up through the in-match menu.
        Start(GameType::Local, PlayersCount::Two);
        ASSERT_TRUE(MatchSnapshotStore::Has());
        m_Runner->GetEngine().FindObjectOfType<ConfirmExitPopup>(true)->OnClickYes();
        stop.raise();
        EXPECT_FALSE(MatchSnapshotStore::Has());

        // Finished: seat One brings its last piece home.
        Start(GameType::Local, PlayersCount::Two);
        for (int i = 0; i < 4; ++i) Place(PlayerId::One, i, i < 3 ? MatchSnapshot::PathLength - 1 : 51);
        for (int i = 0; i < 3; ++i) {
            Roll(PlayerId::One, 1);
            Tap(PieceOf(PlayerId::One, i));
            Settle();
        }
        Roll(PlayerId::One, 6);
        Tap(PieceOf(PlayerId::One, 3));
        Settle();
        ASSERT_TRUE(m_Runner->GetEngine().FindObjectOfType<GamePlay>()->IsGameOver());
        EXPECT_FALSE(MatchSnapshotStore::Has());
        stop.raise();
        EXPECT_FALSE(MatchSnapshotStore::Has());
    }
}

// Stopped while a piece is under way, the match resumes from the start of that turn with the
// same dice, and the move made again ends exactly as it does in a match never stopped.
TEST_F(SnapshotWhenTheAppStopsTest, APieceInFlightResumesFromTheStartOfItsTurn) {
    struct Case {
        const char* name;
        int roll;
        std::function<bool()> inFlight;
        int oneAfter, threeAfter;  // the two pieces once the move is over
    };
    const Case cases[] = {
        {"a piece moving", 1, [this] { return PieceOf(PlayerId::One, 0)->IsMoving(); }, 8, 36},
        {"a piece flying home after a capture", 3, [] { return GamePlay::WaitForBackOff(); }, 10, 0},
        {"a piece flying home after a bomb", 2,
         [this] { return m_Exploded && (PieceOf(PlayerId::One, 0)->IsMoving() || GamePlay::WaitForBackOff()); }, 0, 36},
    };
    // Battle, seat One at 7 and seat Three at 36, seat Three's bomb on seat One's cell 9, seat
    // One to play: a 1 only moves, a 2 meets the bomb, a 3 captures.
    auto setUp = [this] {
        StartMatch(GameType::Local, PlayersCount::Two, GameMode::Battle, Enums::PlayerColor::Blue, 11);
        Place(PlayerId::One, 0, 9);
        const std::string cell = PieceOf(PlayerId::One, 0)->GetCurrentSquare()->Name();
        Place(PlayerId::Three, 1, m_Battle.SquaresTo(PlayerId::Three, cell));
        PieceOf(PlayerId::Three, 1)->PieceBombRef()->Show();
        PieceOf(PlayerId::Three, 1)->PlaceBomb();
        Place(PlayerId::Three, 1, 0);
        const MatchSnapshot s = OneFacingACapture();
        EXPECT_EQ(s.Seats[1].Pieces[1].Bomb, Bomb::Laid);
        return s;
    };
    auto makeTheMove = [this](int roll) {
        m_Exploded = false;
        m_ExplodeSub = Kestrune::Bomb::OnExplode.Subscribe([this](Engine::Vec3) { m_Exploded = true; });
        Roll(PlayerId::One, roll);
        Tap(PieceOf(PlayerId::One, 0));
    };
    for (const Case& c : cases) {
        setUp();
        makeTheMove(c.roll);
        Settle();
        const MatchSnapshot never = Stored();
        EXPECT_EQ(never.Seats[0].Pieces[0].Cell, c.oneAfter) << c.name;
        EXPECT_EQ(never.Seats[1].Pieces[0].Cell, c.threeAfter) << c.name;

        for (const Stop& stop : Stops) {
            SCOPED_TRACE(std::string(c.name) + ", " + stop.name);
            const MatchSnapshot atTurn = setUp();
            ASSERT_EQ(atTurn.Turn, PlayerId::One);
            makeTheMove(c.roll);
            ASSERT_TRUE(m_Runner->RunUntil(c.inFlight, 5));
            stop.raise();
            const MatchSnapshot kept = Stored();
            EXPECT_EQ(WithClock(kept, atTurn.ClockSeconds), atTurn);
            StopGame();  // killed

            EXPECT_EQ(WithClock(Resume(kept), kept.ClockSeconds), kept);
            EXPECT_EQ(PieceOf(PlayerId::One, 0)->GetSquaresMoved(), 7);
            EXPECT_EQ(PieceOf(PlayerId::Three, 0)->GetSquaresMoved(), 36);
            ASSERT_FALSE(m_Turns.empty());
            EXPECT_EQ(m_Turns.back().seat, PlayerId::One);
            EXPECT_EQ(MatchState::Get().Die.GetState(), atTurn.DiceRandom);

            makeTheMove(c.roll);
            Settle();
            EXPECT_EQ(WithClock(Stored(), never.ClockSeconds), never);
        }
    }
}

// A piece brought home leaves its seat's list, yet each piece keeps its own place in the snapshot:
// the resumed match moves the very piece the player (and the trace) knows.
TEST_F(SnapshotWhenTheAppStopsTest, APieceBroughtHomeKeepsItsPlace) {
    Start(GameType::Local, PlayersCount::Two);
    Place(PlayerId::One, 0, MatchSnapshot::PathLength - 1);
    Place(PlayerId::One, 2, 20);
    Roll(PlayerId::One, 1);
    Tap(PieceOf(PlayerId::One, 0));
    Settle();
    const MatchSnapshot s = Stored();
    ASSERT_EQ(s.Turn, PlayerId::One);  // home earns another roll
    const int cells[] = {MatchSnapshot::PathLength, 0, 20, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.Seats[0].Pieces[static_cast<size_t>(i)].Cell, cells[i]) << "piece " << i;
    StopGame();

    Resume(s);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PieceOf(PlayerId::One, i)->GetSquaresMoved(), cells[i]) << "piece " << i;
    EXPECT_EQ(Seat(PlayerId::One)->GetPieces().size(), 3u);
}

// The clock over the board goes on from the time the match had been played before the break.
TEST_F(SnapshotWhenTheAppStopsTest, AResumedMatchShowsTheTimeItHasBeenPlayed) {
    Start(GameType::Local, PlayersCount::Two);
    MatchSnapshot s = Stored();
    s.ClockSeconds = 95.5;
    StopGame();
    Resume(s);
    m_Runner->RunFor(1);
    auto* clock = Eng().FindObjectOfType<TimeSpentDisplay>();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->GetShownText(), "01:36");
    EXPECT_NEAR(clock->GetElapsedTime(), MatchState::Get().ClockSeconds(), 0.05);
}

// Each state a Battle bomb can be in at the start of a turn comes back through the board.
TEST_F(SnapshotWhenTheAppStopsTest, BombsInEachStateComeBackOnTheBoard) {
    struct Case {
        const char* name;
        MatchSnapshot::PieceState piece;  // seat One's second piece
    };
    const Case cases[] = {
        {"carried in the yard", {0, Bomb::Carried}},
        {"carried on the board", {14, Bomb::Carried}},
        {"armed for a move", {14, Bomb::Armed}},
        {"laid behind its piece", {20, Bomb::Laid, 12}},
        {"laid by a piece captured since", {0, Bomb::Laid, 30}},
        {"gone off", {14, Bomb::None}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartMatch(GameType::Local, PlayersCount::Two, GameMode::Battle, Enums::PlayerColor::Blue, 11);
        MatchSnapshot s = Stored();
        s.Seats[0].Pieces[1] = c.piece;
        ASSERT_NO_THROW(MatchSnapshot::Validate(s));
        StopGame();

        MatchSnapshot back = WithClock(Resume(s), s.ClockSeconds);
        // The score follows from the piece's cell.
        EXPECT_EQ(back.Seats[0].Score, std::max(0, c.piece.Cell - 1));
        back.Seats[0].Score = 0;
        EXPECT_EQ(back, s);
        auto* bomb = dynamic_cast<PieceBomb*>(PieceOf(PlayerId::One, 1)->PieceBombRef());
        ASSERT_NE(bomb, nullptr);
        EXPECT_EQ(bomb->IsCarrying(), c.piece.Bomb == Bomb::Armed);
        EXPECT_EQ(bomb->IsAvailable(), c.piece.Bomb == Bomb::Carried || c.piece.Bomb == Bomb::Armed);
        EXPECT_EQ(bomb->LaidCell(), c.piece.BombCell);
    }
}

}  // namespace
}  // namespace Kestrune
