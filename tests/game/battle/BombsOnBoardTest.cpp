#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/tween/Tweens.h"
#include "game/match/BombArming.h"
#include "game/battle/ExplosionEffect.h"
#include "game/match/Square.h"
#include "game/match_ui/PieceParticleController.h"
#include "game/match_ui/SmokeEffect.h"

namespace Kestrune {
namespace {

using Enums::GameMode;
using Enums::GameType;
using Enums::PlayerId;
using Enums::PlayersCount;
using BoardTest = TestSupport::BattleFixture;

// Seat One's piece 0 moves from square 4 by 2 onto square 6, a ring cell that is not safe and
// that seat Three's path crosses too.
constexpr int MoverFrom = 4, Roll2 = 2, MoverTo = 6;

struct Watch {
    int explosions = 0;
    Engine::Vec3 at;
    bool trailSeen = false;
    Engine::Subscription sub = Bomb::OnExplode.Subscribe([this](Engine::Vec3 p) {
        ++explosions;
        at = p;
    });
};

// What happens when a move ends on a square holding a bomb, by whose bomb it is and whether it
// was laid or is only carried by a piece standing there.
TEST_F(BoardTest, AMoveEndingOnABomb) {
    enum class Setup { EnemyLaid, OwnLaid, EnemyCarried };
    struct Case {
        const char* name;
        Setup setup;
        bool explodes;
        int moverAfter;      // seat One's piece 0, squares moved
        int bombsLeft;       // on the square
        bool captures;       // seat Three's piece 0 is captured
    };
    const Case cases[] = {
        {"an enemy's laid bomb goes off", Setup::EnemyLaid, true, 0, 0, false},
        {"a seat's own bomb is harmless", Setup::OwnLaid, false, MoverTo, 1, false},
        {"a carried bomb never goes off; the carrier is captured", Setup::EnemyCarried, false, MoverTo, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(GameType::Local, PlayersCount::Two);
        Place(PlayerId::One, 0, MoverFrom);
        Piece* mover = PieceOf(PlayerId::One, 0);
        const std::string cell = [&] {
            mover->PlaceAt(MoverTo);
            std::string n = mover->GetCurrentSquare()->Name();
            mover->PlaceAt(MoverFrom);
            return n;
        }();
        Engine::GameObject* square = nullptr;
        const int threeAt = SquaresTo(PlayerId::Three, cell);
        ASSERT_GT(threeAt, 0);
        switch (c.setup) {
            case Setup::EnemyLaid:
                square = LayBomb(PlayerId::Three, 0, threeAt);
                Place(PlayerId::Three, 0, 0);  // the layer has gone on; its bomb stays
                break;
            case Setup::OwnLaid: square = LayBomb(PlayerId::One, 1, MoverTo); break;
            case Setup::EnemyCarried:
                Place(PlayerId::Three, 0, threeAt);
                HolderOf(PlayerId::Three, 0)->Show();
                square = PieceOf(PlayerId::Three, 0)->GetCurrentSquare();
                break;
        }
        ASSERT_FALSE(square->CompareTag("Safe"));
        Watch watch;
        int moveEnds = 0, captures = 0;
        auto captured = Piece::OnPieceCaptured.Subscribe([&](Piece&, Piece&) { ++captures; });
        auto ends = mover->MoveEnd.Subscribe([&](Piece*) {
            ++moveEnds;
            EXPECT_TRUE(mover->IsAtBase() || !c.explodes) << "the blown piece reports once home";
        });
        Roll(PlayerId::One, Roll2);
        Tap(mover);
        // Watch the flight home for its trail.
        m_Runner->RunUntil(
            [&] {
                auto* trail = dynamic_cast<PieceParticleController*>(mover->ParticleController.Get());
                if (trail && trail->IsTrailEnabled()) watch.trailSeen = true;
                return !mover->IsMoving() && !GamePlay::WaitForBackOff() && (moveEnds > 0 || captures > 0);
            },
            20);
        Settle();
        EXPECT_EQ(watch.explosions, c.explodes ? 1 : 0);
        EXPECT_EQ(watch.trailSeen, c.explodes);
        EXPECT_EQ(mover->GetSquaresMoved(), c.moverAfter);
        EXPECT_EQ(moveEnds, c.captures ? 0 : 1) << "a capturer leaves the report to its victim";
        EXPECT_EQ(TestSupport::BattleBoard::BombsOn(square), c.bombsLeft);
        EXPECT_EQ(captures, c.captures ? 1 : 0);
        EXPECT_TRUE(PieceOf(PlayerId::Three, 0)->IsAtBase());
        if (c.explodes) {
            EXPECT_NEAR((watch.at - square->GetTransform().Position()).Length(), 0, 0.5f);
            EXPECT_FALSE(mover->GetComponent<PieceParticleController>()->IsTrailEnabled()) << "off once home";
            // The smoke came with the trail, in the trail's smoke tint, and stopped with it.
            auto* smoke = mover->GetComponent<SmokeEffect>();
            ASSERT_NE(smoke, nullptr);
            EXPECT_GT(smoke->PuffCount(), 0);
            EXPECT_FALSE(smoke->IsPlaying());
            EXPECT_NEAR(smoke->GetColor().a, 0.1f, 1e-4);
        }
        if (c.setup == Setup::EnemyCarried) {
            // The captured carrier hides its bomb and keeps it for later.
            EXPECT_FALSE(HolderOf(PlayerId::Three, 0)->IsCarrying());
            EXPECT_TRUE(HolderOf(PlayerId::Three, 0)->IsAvailable());
            EXPECT_FALSE(HolderOf(PlayerId::Three, 0)->IsPlaced());
        }
    }
}

// A carrier blown up lays its own bomb: another seat's on the explosion square (its move step
// lays before it flies home), seat One's on its first square once it is back.
TEST_F(BoardTest, ABlownUpCarrierLaysItsBomb) {
    struct Case {
        PlayerId mover;
        PlayerId owner;
    };
    const Case cases[] = {{PlayerId::Three, PlayerId::One}, {PlayerId::One, PlayerId::Three}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Enums::ToString(c.mover) << " carries");
        Start(GameType::Local, PlayersCount::Two);
        // A cell both paths cross: seat One's square 6.
        Place(PlayerId::One, 0, MoverTo);
        const std::string cell = PieceOf(PlayerId::One, 0)->GetCurrentSquare()->Name();
        Place(PlayerId::One, 0, 0);
        const int ownerAt = c.owner == PlayerId::One ? MoverTo : SquaresTo(PlayerId::Three, cell);
        const int moverTo = c.mover == PlayerId::One ? MoverTo : SquaresTo(PlayerId::Three, cell);
        Engine::GameObject* square = LayBomb(c.owner, 1, ownerAt);
        Place(c.owner, 1, 0);
        Place(c.mover, 0, moverTo - 3);
        if (c.mover == PlayerId::Three) Roll(PlayerId::One, 5);  // nothing to move: Three's turn
        Watch watch;
        Roll(c.mover, 3);
        ASSERT_TRUE(ButtonOf(c.mover)->IsSelectable());
        Press(c.mover);
        ASSERT_TRUE(HolderOf(c.mover, 0)->IsCarrying());
        Tap(PieceOf(c.mover, 0));
        Settle();
        EXPECT_EQ(watch.explosions, 1);
        Piece* mover = PieceOf(c.mover, 0);
        EXPECT_TRUE(mover->IsAtBase());
        EXPECT_TRUE(HolderOf(c.mover, 0)->IsPlaced());
        Engine::GameObject* laidOn = c.mover == PlayerId::One ? mover->GetCurrentSquare() : square;
        ASSERT_NE(laidOn, nullptr);
        if (c.mover == PlayerId::One) {
            EXPECT_EQ(laidOn->Name(), "202") << "seat One's first square";
        }
        EXPECT_EQ(TestSupport::BattleBoard::BombsOn(laidOn), 1);
        // The other seat's laid bomb is gone (one bomb per square in this setup).
        if (c.mover == PlayerId::One) {
            EXPECT_EQ(TestSupport::BattleBoard::BombsOn(square), 0);
        }
    }
}

// A carrier reaching the end of its path: seat One's has left its seat's list and keeps its
// bomb; any other seat's lays it on the last square.
TEST_F(BoardTest, AFinishingCarrier) {
    for (PlayerId seat : {PlayerId::One, PlayerId::Three}) {
        SCOPED_TRACE(Enums::ToString(seat));
        Start(GameType::Local, PlayersCount::Two);
        Place(seat, 0, 54);
        if (seat == PlayerId::Three) Roll(PlayerId::One, 5);
        Roll(seat, 3);
        Press(seat);
        ASSERT_TRUE(HolderOf(seat, 0)->IsCarrying());
        Tap(PieceOf(seat, 0));
        Settle();
        Piece* p = PieceOf(seat, 0);
        ASSERT_TRUE(p->IsAtEnd());
        const bool laid = seat != PlayerId::One;
        EXPECT_EQ(HolderOf(seat, 0)->IsPlaced(), laid);
        EXPECT_EQ(TestSupport::BattleBoard::BombsOn(p->GetCurrentSquare()), laid ? 1 : 0);
        EXPECT_FALSE(HolderOf(seat, 0)->IsCarrying()) << "no bomb left showing on a finished piece";
    }
}

// Pressing arms every movable piece; when one starts moving the others hide theirs, and the
// mover lays its bomb where the move ends.
TEST_F(BoardTest, OnlyTheMovingPieceKeepsItsBombAndLaysIt) {
    Start(GameType::Local, PlayersCount::Two);
    Place(PlayerId::One, 0, 10);
    Place(PlayerId::One, 1, 20);
    Roll(PlayerId::One, 2);
    std::vector<int> armed;
    auto sub = BombArming::OnArmed.Subscribe([&](Player&, const std::vector<int>& pieces) { armed = pieces; });
    Press(PlayerId::One);
    EXPECT_EQ(armed, (std::vector<int>{0, 1}));
    EXPECT_FALSE(HolderOf(PlayerId::One, 2)->IsCarrying()) << "yard pieces cannot move with a 2";
    Tap(PieceOf(PlayerId::One, 1));
    m_Runner->RunFor(0.1);
    EXPECT_FALSE(HolderOf(PlayerId::One, 0)->IsCarrying());
    EXPECT_TRUE(HolderOf(PlayerId::One, 1)->IsCarrying());
    Settle();
    EXPECT_TRUE(HolderOf(PlayerId::One, 1)->IsPlaced());
    EXPECT_FALSE(HolderOf(PlayerId::One, 0)->IsPlaced());
    EXPECT_TRUE(HolderOf(PlayerId::One, 0)->IsAvailable());
    Engine::GameObject* cell = PieceOf(PlayerId::One, 1)->GetCurrentSquare();
    EXPECT_TRUE(cell->GetComponent<Square>()->HasABomb());
}

// The bomb pulses sideways while shown, rests at scale 1 when hidden and lies centred at 1.5 on
// its square.
TEST_F(BoardTest, BombLook) {
    Start(GameType::Local, PlayersCount::Two);
    Place(PlayerId::One, 0, 10);
    auto* bomb = dynamic_cast<Bomb*>(PieceOf(PlayerId::One, 0)->BombRef.Get());
    ASSERT_NE(bomb, nullptr);
    Engine::Transform& t = bomb->GetTransform();
    EXPECT_FALSE(bomb->GetGameObject().ActiveSelf()) << "every bomb starts hidden";
    HolderOf(PlayerId::One, 0)->Show();
    float widest = 0;
    for (int i = 0; i < 40; ++i) {
        m_Runner->Step();
        widest = std::max(widest, t.LocalScale().x);
        EXPECT_FLOAT_EQ(t.LocalScale().y, 1);
    }
    EXPECT_NEAR(widest, Bomb::PulseScale, 0.03f);
    HolderOf(PlayerId::One, 0)->Hide();
    EXPECT_EQ(t.LocalScale(), (Engine::Vec3{1, 1, 1}));
    EXPECT_FALSE(Engine::Tweens::IsTweening(&bomb->GetGameObject()));

    HolderOf(PlayerId::One, 0)->Show();
    PieceOf(PlayerId::One, 0)->PlaceBomb();
    Engine::GameObject* cell = PieceOf(PlayerId::One, 0)->GetCurrentSquare();
    EXPECT_EQ(bomb->GetGameObject().Parent(), cell);
    EXPECT_EQ(t.LocalPosition(), (Engine::Vec3{0, 0, 0}));
    m_Runner->RunFor(0.1);
    EXPECT_FLOAT_EQ(t.LocalScale().y, Bomb::PlacedScale);
    EXPECT_GE(t.LocalScale().x, Bomb::PlacedScale);
    EXPECT_FALSE(HolderOf(PlayerId::One, 0)->IsAvailable());
    // Laid for good: no second bomb from this piece.
    HolderOf(PlayerId::One, 0)->Show();
    EXPECT_FALSE(HolderOf(PlayerId::One, 0)->IsCarrying());
}

// The explosion effect appears where the bomb was and clears itself away.
TEST_F(BoardTest, ExplosionEffectComesAndGoes) {
    Start(GameType::Local, PlayersCount::Two);
    Place(PlayerId::One, 0, MoverFrom);
    Piece* mover = PieceOf(PlayerId::One, 0);
    mover->PlaceAt(MoverTo);
    const std::string cell = mover->GetCurrentSquare()->Name();
    mover->PlaceAt(MoverFrom);
    LayBomb(PlayerId::Three, 0, SquaresTo(PlayerId::Three, cell));
    Place(PlayerId::Three, 0, 0);
    Roll(PlayerId::One, Roll2);
    Tap(mover);
    m_Runner->RunUntil([&] { return !Eng().FindObjectsOfType<ExplosionEffect>().empty(); }, 5);
    auto effects = Eng().FindObjectsOfType<ExplosionEffect>();
    ASSERT_EQ(effects.size(), 1u);
    Engine::Ref<Engine::GameObject> effect(&effects[0]->GetGameObject());
    EXPECT_EQ(effect->Parent()->Name(), cell);
    m_Runner->RunFor(ExplosionEffect::Lifetime + 0.1);
    EXPECT_FALSE(effect.IsAlive());
}

// A bot may arm only when its chosen move ends on a square that allows a bomb and holds none,
// and then only by chance and only in Battle.
TEST_F(BoardTest, BotArming) {
    struct SquareCase {
        bool allows;
        bool holdsOne;
        bool canArm;
    };
    const SquareCase squares[] = {{true, false, true}, {false, false, false}, {true, true, false}, {false, true, false}};
    for (const SquareCase& c : squares) {
        SCOPED_TRACE(testing::Message() << "allows " << c.allows << " holds " << c.holdsOne);
        Start(GameType::WithBot, PlayersCount::Two);
        Place(PlayerId::Three, 0, 10);
        Piece* p = PieceOf(PlayerId::Three, 0);
        p->ActivateWithToken(3);
        Engine::GameObject* target = p->GetTargetSquare();
        target->GetComponent<Square>()->CanPlaceABomb = c.allows;
        if (c.holdsOne) {
            const int at = SquaresTo(PlayerId::Three, target->Name());
            LayBomb(PlayerId::Three, 1, at);
            Place(PlayerId::Three, 1, 0);
        }
        EXPECT_EQ(BombArming::CanArmOnto(*p), c.canArm);
    }

    for (GameMode mode : {GameMode::Battle, GameMode::Classic}) {
        SCOPED_TRACE(Enums::ToString(mode));
        Start(GameType::WithBot, PlayersCount::Two, mode);
        Player* bot = Seat(PlayerId::Three);
        int arms = 0;
        auto sub = BombArming::OnArmed.Subscribe([&](Player& s, const std::vector<int>& pieces) {
            ++arms;
            EXPECT_EQ(&s, bot);
            EXPECT_EQ(pieces, (std::vector<int>{0, 1, 2, 3}));
        });
        const int draws = 2000;
        for (int i = 0; i < draws; ++i) {
            for (Piece* piece : bot->GetPieces()) piece->PieceBombRef()->Hide();
            BombArming::BotEnableBomb(*bot);
        }
        if (mode == GameMode::Classic) {
            EXPECT_EQ(arms, 0);
        } else {
            // 501 in 1000: about 1002 of 2000, well inside five standard deviations (22 each).
            EXPECT_NEAR(arms, draws * BombArming::BotChance / 1000, 110);
        }
        EXPECT_EQ(BombsButton::Of(*bot)->GetInventory()->Get(), 99) << "a bot spends nothing";
    }
}

}  // namespace
}  // namespace Kestrune
