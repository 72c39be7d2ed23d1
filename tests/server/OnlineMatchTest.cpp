// Online matches through the real backend's online port, with the game's own WebSocket client:
// whole matches on both stores with the money settled by the server, a client killed and back,
// a seat played by a bot and given back, and the dice checked from what the clients received.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "OnlineFixture.h"
#include "online/DiceCheck.h"
#include "online/Hex.h"
#include "rules/RewardTable.h"
#include "server/economy/EconomySettings.h"

namespace Kestrune::Server::Tests {
namespace {

using Online::OnlineEvent;

// Both helpers read End() without waiting for it, so a test calls them only after RunUntil has
// seen AllEnded.
class OnlineMatchTest : public OnlineFixture {
protected:
    // Read from the default settings, so the expected balances follow a change of the default fee.
    inline static const int64_t Fee = EconomySettings{}.EntryFee;
    // Each player's seat answers for itself, with the same match seen from every seat.
    void ExpectOneVerifiedMatch() const {
        const auto& clients = const_cast<OnlineTable&>(Table).Clients();
        // An empty table would let the loop pass without checking anything, and front() needs at
        // least one client.
        ASSERT_FALSE(clients.empty());
        const auto& first = clients.front()->Seat;
        for (const auto& c : clients) {
            const auto& seat = c->Seat;
            EXPECT_EQ(seat.Problem(), "");
            ASSERT_TRUE(seat.Dice().has_value());
            EXPECT_TRUE(seat.Dice()->Verified) << seat.Dice()->Problem;
            EXPECT_EQ(seat.MatchId(), first.MatchId());
            EXPECT_EQ(seat.Commitment(), first.Commitment());
            // The sizes must match before the loop indexes both lists. Comparing the whole
            // history, not just the result, also proves that a client which joined again received
            // what it had missed.
            ASSERT_EQ(seat.Events().size(), first.Events().size());
            for (size_t i = 0; i < seat.Events().size(); ++i) EXPECT_EQ(seat.Events()[i].Event, first.Events()[i].Event) << i;
            EXPECT_EQ(seat.End()->Ranking, first.End()->Ranking);
            EXPECT_TRUE(seat.Mirror()->State().Over);
        }
    }
    // Balances and statistics as the server paid them: the fee out, the rank's reward in.
    void ExpectPaid(const std::vector<Session>& people, const std::vector<OnlineClient*>& clients) {
        const auto& end = *clients.front()->Seat.End();
        const int seats = clients.front()->Seat.Start()->Seats;
        for (size_t i = 0; i < people.size(); ++i) {
            const int you = clients[i]->Seat.Start()->You;
            // The index in the ranking counts from 0 and the reward table from 1. With a ranking
            // of 2, 0, 1, 3 the player in seat 0 has rank 1 and is paid For(2, 4).
            const auto rank = std::find(end.Ranking.begin(), end.Ranking.end(), you) - end.Ranking.begin();
            const int reward = Rules::RewardTable::For(static_cast<int>(rank) + 1, seats);
            EXPECT_EQ(Balance(people[i].Ticket, "CN"), 500 - Fee + reward) << "rank " << rank;
            EXPECT_EQ(Statistic(people[i].Ticket, "TotalGames"), 1);
            EXPECT_EQ(Statistic(people[i].Ticket, "WinStreak"), rank == 0 ? 1 : 0);
            EXPECT_EQ(Statistic(people[i].Ticket, "GameWins"), rank == 0 ? 1 : 0);
            EXPECT_EQ(Statistic(people[i].Ticket, "TotalEarnings"), reward);
            if (rank != 0) {
                // The winner's place in turn order from the player's own seat (seat One).
                const int place = (end.Ranking.front() - you + 4) % 4 + 1;
                // Adding 4 keeps the difference from going negative: for a player in seat 3 and a
                // winner in seat 1, (1 - 3 + 4) % 4 + 1 gives 3. The winner is someone else here,
                // so the place is 2 to 4.
                EXPECT_EQ(Statistic(people[i].Ticket, "Player" + std::to_string(place) + "Wins"), 1);
            }
        }
    }
};

TEST_P(OnlineMatchTest, FourPlayersFromTheQuickQueuePlayAMatchTheServerPays) {
    std::vector<Session> people;
    std::vector<OnlineClient*> clients;
    for (int i = 0; i < 4; ++i) {
        people.push_back(NewGuest());
        // Kept in the same order as people, because ExpectPaid pairs the two lists by index.
        clients.push_back(&Connect(people.back()));
    }
    ASSERT_TRUE(Table.RunUntil([&] {
        for (auto* c : clients)
            if (!c->Seat.Welcomed()) return false;
        return true;
    }));
    for (auto* c : clients) c->Send(Online::QuickRequest{4, Rules::GameMode::Battle});
    ASSERT_TRUE(Table.RunUntil([&] { return AllEnded(); }));
    ExpectOneVerifiedMatch();
    // A set drops duplicates, so four entries mean that no two clients were given the same seat.
    std::set<int> seats;
    for (auto* c : clients) seats.insert(c->Seat.Start()->You);
    EXPECT_EQ(seats.size(), 4u);
    EXPECT_EQ(clients[0]->Seat.Start()->Fee, Fee);
    ExpectPaid(people, clients);
}

TEST_P(OnlineMatchTest, AClientKilledMidMatchComesBackAndCatchesUp) {
    const Session ann = NewGuest(), bob = NewGuest();
    OnlineClient& a = Connect(ann);
    OnlineClient* b = &Connect(bob);
    ASSERT_TRUE(Table.RunUntil([&] { return a.Seat.Welcomed() && b->Seat.Welcomed(); }));
    a.Send(Online::QuickRequest{2, Rules::GameMode::Classic});
    b->Send(Online::QuickRequest{2, Rules::GameMode::Classic});
    // Enough events that the match is well under way and the new client has a history to catch up
    // on.
    ASSERT_TRUE(Table.RunUntil([&] { return b->Seat.Events().size() > 12; }));
    // Killed: the process and all it knew are gone; a new one signs in with the same ticket.
    const std::string match = b->Seat.MatchId();
    // The match id was copied out first, and b must not be used again until Connect gives it a new
    // client.
    Table.Remove(*b);
    // The match goes on without b. The end is part of the condition because a short match might
    // never reach 30 events.
    ASSERT_TRUE(Table.RunUntil([&] { return a.Seat.Events().size() > 30 || a.Seat.End(); }));
    b = &Connect(bob);
    ASSERT_TRUE(Table.RunUntil([&] { return AllEnded(); }));
    // The new client has sent no quick request, so the match can only come from the server's
    // welcome.
    ASSERT_TRUE(b->Seat.Welcomed()->Match.has_value());
    EXPECT_EQ(*b->Seat.Welcomed()->Match, match);
    ExpectOneVerifiedMatch();
    ExpectPaid({ann, bob}, {&a, b});
}

TEST_P(OnlineMatchTest, ASilentSeatIsPlayedByABotAndGivenBack) {
    const Session ann = NewGuest(), bob = NewGuest();
    OnlineClient& a = Connect(ann);
    OnlineClient& b = Connect(bob);
    ASSERT_TRUE(Table.RunUntil([&] { return a.Seat.Welcomed() && b.Seat.Welcomed(); }));
    a.Send(Online::QuickRequest{2, Rules::GameMode::Classic});
    b.Send(Online::QuickRequest{2, Rules::GameMode::Classic});
    ASSERT_TRUE(Table.RunUntil([&] { return b.Seat.Start().has_value(); }));
    // The client stays connected and just stops answering, so this tests missed turns and not a
    // lost connection.
    b.Seat.Plays = false;
    const int bobSeat = b.Seat.Start()->You;
    // Counts, as the other player saw them, the changes of bob's seat: with true those to a bot,
    // with false those back to the player.
    auto awayEvents = [&](bool bot) {
        int n = 0;
        for (const auto& e : a.Seat.Events())
            n += e.Event.What == OnlineEvent::Kind::Away && static_cast<int>(e.Event.Seat) == bobSeat && e.Event.Bot == bot;
        return n;
    };
    ASSERT_TRUE(Table.RunUntil([&] { return awayEvents(true) > 0 || a.Seat.End(); }));
    // The wait above also stops at the match's end, so this tells the two outcomes apart.
    ASSERT_FALSE(a.Seat.End()) << "the match ended before three missed turns";
    // Three missed deadlines in a row came first.
    int deadlines = 0;
    for (const auto& e : a.Seat.Events())
        deadlines += e.Event.What == OnlineEvent::Kind::Deadline && static_cast<int>(e.Event.Seat) == bobSeat;
    EXPECT_GE(deadlines, 3);
    // Set before the emote goes out, so that the client answers its turns as soon as the seat is
    // its own again.
    b.Seat.Plays = true;
    // Anything the player sends brings the seat back.
    b.Send(Online::EmoteRequest{b.Seat.MatchId(), "wave"});
    ASSERT_TRUE(Table.RunUntil([&] { return awayEvents(false) > 0; }));
    ASSERT_TRUE(Table.RunUntil([&] { return AllEnded(); }));
    ExpectOneVerifiedMatch();
    bool emoted = false;
    for (const auto& e : a.Seat.Events()) emoted |= e.Event.What == OnlineEvent::Kind::Emote && e.Event.Emote == "wave";
    EXPECT_TRUE(emoted);
}

TEST_P(OnlineMatchTest, TheRevealedSeedChecksEveryRollAndATamperedOneIsCaught) {
    const Session ann = NewGuest(), bob = NewGuest();
    OnlineClient& a = Connect(ann);
    OnlineClient& b = Connect(bob);
    ASSERT_TRUE(Table.RunUntil([&] { return a.Seat.Welcomed() && b.Seat.Welcomed(); }));
    a.Send(Online::QuickRequest{2, Rules::GameMode::Battle});
    b.Send(Online::QuickRequest{2, Rules::GameMode::Battle});
    ASSERT_TRUE(Table.RunUntil([&] { return AllEnded(); }));
    // The untouched data must verify first; only then do the failures below come from the changes
    // made to it.
    ExpectOneVerifiedMatch();
    const auto& seat = a.Seat;
    std::vector<OnlineEvent> events;
    for (const auto& e : seat.Events()) events.push_back(e.Event);
    auto seed = Online::Hex::Decode(seat.End()->DiceSeed);
    // One flipped bit is enough: the seed no longer fits the commitment, which is passed on
    // unchanged.
    seed[5] ^= 0x80;
    const auto tampered = Online::DiceCheck::Verify(seat.Commitment(), Online::Hex::Encode(seed), seat.End()->ClientSeeds,
                                                    seat.Start()->Seats, seat.Start()->First, events);
    EXPECT_FALSE(tampered.Verified);
    // Another client seed than the one sent changes the rolls.
    auto seeds = seat.End()->ClientSeeds;
    // Picks a character that surely differs from the present one. The dice seed stays genuine
    // here, so the commitment still fits and the rolls have to give the change away.
    seeds[0][0] = seeds[0][0] == '0' ? '1' : '0';
    EXPECT_FALSE(Online::DiceCheck::Verify(seat.Commitment(), seat.End()->DiceSeed, seeds, seat.Start()->Seats,
                                           seat.Start()->First, events)
                     .Verified);
}

TEST_P(OnlineMatchTest, ASeatThatLeavesRanksLastAndItsStreakEnds) {
    const Session ann = NewGuest(), bob = NewGuest();
    // A new player's streak already reads 0, so it is raised to 3 beforehand to make the reset
    // visible.
    ASSERT_TRUE(Call("UpdatePlayerStatistics", {{"Statistics", {{{"StatisticName", "WinStreak"}, {"Value", 3}}}}}, ann.Ticket).Ok());
    OnlineClient& a = Connect(ann);
    OnlineClient& b = Connect(bob);
    ASSERT_TRUE(Table.RunUntil([&] { return a.Seat.Welcomed() && b.Seat.Welcomed(); }));
    a.Send(Online::QuickRequest{2, Rules::GameMode::Classic});
    b.Send(Online::QuickRequest{2, Rules::GameMode::Classic});
    ASSERT_TRUE(Table.RunUntil([&] { return a.Seat.Events().size() > 6; }));
    a.Send(Online::LeaveRequest{});
    // With two seats, one player leaving is enough to bring both clients the end.
    ASSERT_TRUE(Table.RunUntil([&] { return AllEnded(); }));
    ExpectOneVerifiedMatch();
    EXPECT_EQ(a.Seat.End()->Ranking.back(), a.Seat.Start()->You);
    EXPECT_EQ(Statistic(ann.Ticket, "WinStreak"), 0);
    EXPECT_EQ(Statistic(ann.Ticket, "TotalGames"), 1);
    EXPECT_EQ(Statistic(bob.Ticket, "GameWins"), 1);
    // Leaving does not return the fee, and the leaver is still paid the reward for second place of
    // two.
    EXPECT_EQ(Balance(ann.Ticket, "CN"), 500 - Fee + Rules::RewardTable::For(2, 2));
}

INSTANTIATE_TEST_SUITE_P(Store, OnlineMatchTest, BothStores(), StoreParamName);

}  // namespace
}  // namespace Kestrune::Server::Tests
