// What a match played online changes in the rules: the server names the first seat, each seat is
// a person or a bot of its own, there is no forced first six, and no seat lays from a button.
#include <gtest/gtest.h>

#include "tests/rules/RulesFixture.h"

namespace Kestrune::Rules::Test {
namespace {

MatchSettings Online(int count, PlayerId first) {
    MatchSettings s;
    s.Type = GameType::Online;
    s.Count = count;
    s.First = first;
    return s;
}

TEST(OnlineSettings, TheFirstTurnGoesToTheSeatTheServerNamedWithoutASix) {
    struct Case {
        int Count;
        PlayerId First;
    };
    for (const Case c : {Case{2, PlayerId::One}, Case{2, PlayerId::Three}, Case{3, PlayerId::Two}, Case{4, PlayerId::Four}}) {
        MatchState match(Online(c.Count, c.First));
        const MatchEvents events = match.Start();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].Seat, c.First) << c.Count;
        EXPECT_FALSE(events[0].ForcedSix);
        EXPECT_EQ(match.Roll(2)[0].Value, 2) << "the first roll shows what the die drew";
    }
}

TEST(OnlineSettings, OfflineMatchesStillStartWithSeatOne) {
    for (GameType type : {GameType::Local, GameType::WithBot}) {
        MatchSettings s;
        s.Type = type;
        s.First = PlayerId::Three;  // only online reads it
        MatchState match(s);
        const MatchEvents events = match.Start();
        EXPECT_EQ(events[0].Seat, PlayerId::One);
        EXPECT_EQ(events[0].ForcedSix, type == GameType::WithBot);
    }
}

TEST(OnlineSettings, EachSeatIsAPersonOrABotOfItsOwnLevel) {
    MatchSettings s = Online(4, PlayerId::One);
    s.SeatBots[1] = BotLevel::Hard;
    s.SeatBots[3] = BotLevel::Easy;
    s.Bots = BotLevel::Normal;
    EXPECT_FALSE(s.IsBot(PlayerId::One));
    EXPECT_TRUE(s.IsBot(PlayerId::Two));
    EXPECT_FALSE(s.IsBot(PlayerId::Three));
    EXPECT_TRUE(s.IsBot(PlayerId::Four));
    EXPECT_EQ(s.BotLevelOf(PlayerId::Two), BotLevel::Hard);
    EXPECT_EQ(s.BotLevelOf(PlayerId::Four), BotLevel::Easy);
    EXPECT_FALSE(s.AllowsManualRoll());
    MatchSettings offline;
    offline.SeatBots[0] = BotLevel::Hard;  // only online reads it
    EXPECT_FALSE(offline.IsBot(PlayerId::One));
    EXPECT_TRUE(offline.AllowsManualRoll());
}

// An armed piece that captures: offline seat One lays from its button once the move is over, so
// the move itself lays nothing; every other seat, and every seat online, lays as it stops.
TEST(OnlineSettings, OnlineEverySeatLaysAsItStops) {
    struct Case {
        GameType Type;
        PlayerId Seat;
        bool LaidInTheMove;
    };
    const Case cases[] = {
        {GameType::Local, PlayerId::One, false},
        {GameType::Local, PlayerId::Three, true},
        {GameType::Online, PlayerId::One, true},
        {GameType::Online, PlayerId::Three, true},
    };
    for (const Case& c : cases) {
        MatchSettings s;
        s.Type = c.Type;
        s.Mode = GameMode::Battle;
        s.Count = 2;
        MatchState match(s);
        match.Start();
        const PlayerId enemy = c.Seat == PlayerId::One ? PlayerId::Three : PlayerId::One;
        int from = 2;
        while (match.Cells.IsSafe(match.CellOf(c.Seat, from + 3))) ++from;
        const int target = match.CellOf(c.Seat, from + 3);
        int enemySquares = 1;
        while (match.CellOf(enemy, enemySquares) != target) ++enemySquares;
        match.SeatOf(c.Seat).Piece[0].Squares = from;
        match.SeatOf(enemy).Piece[0].Squares = enemySquares;
        match.TurnIndex = c.Seat == PlayerId::One ? 0 : 1;
        match.ForcedSixDue = false;
        match.Roll(3);
        match.Arm(c.Seat, {0});
        const MatchEvents events = match.Move(0);
        const bool captured = std::any_of(events.begin(), events.end(), [](const MatchEvent& e) { return e.What == MatchEvent::Kind::Capture; });
        const bool laid = std::any_of(events.begin(), events.end(), [](const MatchEvent& e) { return e.What == MatchEvent::Kind::Lay; });
        ASSERT_TRUE(captured) << static_cast<int>(c.Type);
        EXPECT_EQ(laid, c.LaidInTheMove) << static_cast<int>(c.Type) << " seat " << static_cast<int>(c.Seat);
    }
}

}  // namespace
}  // namespace Kestrune::Rules::Test
