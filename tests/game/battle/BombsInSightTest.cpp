// What a player sees of the bombs in a real Battle match: which pawns are armed, a bomb that
// was spent but not laid, a laid bomb under the pawn that laid it, and the seconds before a
// single pawn moves by itself once the bombs are armed.
#include "BattleFixture.h"
#include "game/battle/UnlaidBombNotice.h"
#include "game/match/BombArming.h"
#include "game/match/Square.h"
#include "game/match_ui/TimerUI.h"
#include "game/widgets/Toast.h"

namespace Kestrune::TestSupport {
namespace {

using namespace Enums;

class BombsInSight : public BattleFixture {
protected:
    Engine::GameObject* MarkOf(int index) { return HolderOf(PlayerId::One, index)->ArmedMark.Get(); }
    Toast* BombToast() {
        auto* notice = Eng().FindObjectOfType<UnlaidBombNotice>();
        return notice ? notice->Message.Get() : nullptr;
    }
};

// Armed pawns wear a pulsing ring; it goes with the bomb when the pawn is not the one moved,
// and when the bomb is laid.
TEST_F(BombsInSight, ArmedPawnsAreMarkedAndTheMarkPulses) {
    Start(GameType::Local, PlayersCount::Two);
    Place(PlayerId::One, 0, 10);
    Place(PlayerId::One, 1, 20);
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(MarkOf(i), nullptr);
        EXPECT_FALSE(MarkOf(i)->ActiveSelf()) << "no mark before arming";
    }
    Roll(PlayerId::One, 2);
    Press(PlayerId::One);
    EXPECT_TRUE(MarkOf(0)->ActiveSelf());
    EXPECT_TRUE(MarkOf(1)->ActiveSelf());
    EXPECT_FALSE(MarkOf(2)->ActiveSelf()) << "a yard pawn cannot move with a 2";
    float widest = 0;
    for (int i = 0; i < 40; ++i) {
        m_Runner->Step();
        widest = std::max(widest, MarkOf(0)->GetTransform().LocalScale().x);
    }
    EXPECT_NEAR(widest, PieceBomb::MarkPulseScale, 0.05f);
    Tap(PieceOf(PlayerId::One, 1));
    m_Runner->RunFor(0.1);
    EXPECT_FALSE(MarkOf(0)->ActiveSelf());
    EXPECT_TRUE(MarkOf(1)->ActiveSelf());
    Settle();
    ASSERT_TRUE(HolderOf(PlayerId::One, 1)->IsPlaced());
    EXPECT_FALSE(MarkOf(1)->ActiveSelf()) << "a laid bomb leaves no mark";
}

// A bomb spent on a move that lays none is told in a toast, with the reason; a laid one is not.
TEST_F(BombsInSight, ABombSpentButNotLaidIsTold) {
    struct Case {
        const char* name;
        bool moveThePawnWithoutABomb;
        const char* told;  // null: no toast
    } cases[] = {{"the pawn moved had laid its bomb already", true, UnlaidBombNotice::NotLaidText},
                 {"the armed pawn laid it", false, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(GameType::Local, PlayersCount::Two);
        ASSERT_NE(BombToast(), nullptr);
        LayBomb(PlayerId::One, 0, 10);
        Place(PlayerId::One, 1, 22);
        Roll(PlayerId::One, 2);
        Press(PlayerId::One);
        Tap(PieceOf(PlayerId::One, c.moveThePawnWithoutABomb ? 0 : 1));
        Settle();  // the turn has passed on
        EXPECT_EQ(BombToast()->IsShowing(), c.told != nullptr);
        if (c.told) {
            EXPECT_EQ(BombToast()->Shown(), c.told);
        }
        m_Runner->RunFor(Toast::ShowSeconds + 1);
        EXPECT_FALSE(BombToast()->IsShowing()) << "the toast goes by itself";
    }
}

// A laid bomb under the pawn that laid it moves to the square's corner and is drawn over the
// pawns; once the square is free it lies in the middle again.
TEST_F(BombsInSight, ALaidBombStaysInSightUnderItsPawn) {
    Start(GameType::Local, PlayersCount::Two);
    Engine::GameObject* cell = LayBomb(PlayerId::One, 0, 10);
    auto* bomb = dynamic_cast<Bomb*>(cell->GetComponent<Square>() ? HolderOf(PlayerId::One, 0)->LaidOnBoard() : nullptr);
    ASSERT_NE(bomb, nullptr);
    m_Runner->RunFor(0.1);
    EXPECT_TRUE(bomb->IsUncovered());
    auto* layer = bomb->GetComponent<Engine::Canvas>();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->overrideSorting);
    EXPECT_GT(layer->sortingOrder, 3) << "over a standing and a moving pawn";
    EXPECT_NE(bomb->GetTransform().LocalPosition(), (Engine::Vec3{0, 0, 0}));

    Roll(PlayerId::One, 3);
    Tap(PieceOf(PlayerId::One, 0));
    Settle();
    EXPECT_NE(PieceOf(PlayerId::One, 0)->GetCurrentSquare(), cell);
    EXPECT_FALSE(bomb->IsUncovered());
    EXPECT_FALSE(layer->overrideSorting);
    EXPECT_EQ(bomb->GetTransform().LocalPosition(), (Engine::Vec3{0, 0, 0}));
}

// With one movable pawn its timer moves it when it runs out; once the bombs are armed the
// seconds left are shown on the timer, and go with it.
TEST_F(BombsInSight, TheSinglePawnsTimerCountsDownOnceArmed) {
    Start(GameType::Local, PlayersCount::Two);
    Place(PlayerId::One, 0, 10);
    Roll(PlayerId::One, 2);
    auto* timer = dynamic_cast<TimerUI*>(Seat(PlayerId::One)->TimerRef.Get());
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(timer->IsRunning()) << "one movable pawn: the timer runs";
    EXPECT_FALSE(timer->IsCountingDown());
    Press(PlayerId::One);
    m_Runner->Step();
    EXPECT_TRUE(timer->IsCountingDown());
    const int shown = std::stoi(timer->CountdownText->text);
    EXPECT_GE(shown, 1);
    EXPECT_LE(shown, static_cast<int>(timer->Duration));
    m_Runner->RunFor(2.0);
    EXPECT_LT(std::stoi(timer->CountdownText->text), shown) << "it counts down";
    const int squares = PieceOf(PlayerId::One, 0)->GetSquaresMoved();
    ASSERT_TRUE(m_Runner->RunUntil([&] { return PieceOf(PlayerId::One, 0)->GetSquaresMoved() != squares; }, timer->Duration));
    EXPECT_FALSE(timer->IsCountingDown()) << "gone with the timer";
}

}  // namespace
}  // namespace Kestrune::TestSupport
