// What the online port refuses, each with its code, and what stays after: the connection, the
// room, the match. Deadlines run at their real length here, so no step passes by itself.
#include <gtest/gtest.h>

#include "OnlineFixture.h"
#include "online/ClientCodec.h"

namespace Kestrune::Server::Tests {
namespace {

using Online::Act;

class OnlineRefusalTest : public OnlineFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        if (IsSkipped()) return;
        StartOnline(1.0);
    }
    OnlineClient& Welcomed(const Session& session) {
        OnlineClient& c = Connect(session);
        EXPECT_TRUE(Table.RunUntil([&] { return c.Seat.Welcomed().has_value(); }));
        return c;
    }
    // Sends `message` and waits for the error it gets.
    std::string RefusalOf(OnlineClient& c, const Online::ClientMessage& message) {
        const size_t before = c.Seat.Errors().size();
        c.Send(message);
        if (!Table.RunUntil([&] { return c.Seat.Errors().size() > before; })) return "(no error)";
        return c.Seat.Errors().back().Code;
    }
};

TEST_F(OnlineRefusalTest, TheHandshakeRefusesOldGamesAndBadTickets) {
    struct Case {
        int Protocol;
        std::string Ticket;
        const char* Reason;
    };
    const Session ann = NewGuest();
    for (const Case& c : {Case{0, ann.Ticket, "update_required"}, Case{1, "nobody-" + std::string(64, 'a'), "bad_ticket"},
                          Case{1, "", "bad_ticket"}, Case{2, ann.Ticket, "bad_message"}}) {
        OnlineClient& client = Table.Add(OnlineUrl(), c.Ticket, c.Protocol);
        ASSERT_TRUE(Table.RunUntil([&] { return client.Seat.Refusal().has_value(); })) << c.Reason;
        EXPECT_EQ(client.Seat.Refusal()->Reason, c.Reason);
        EXPECT_FALSE(client.Seat.Welcomed());
    }
}

TEST_F(OnlineRefusalTest, RoomRequestsAreRefusedWithTheirCodes) {
    const Session ann = NewGuest(), bob = NewGuest(), cat = NewGuest(), dan = NewGuest(), poor = NewGuest();
    ASSERT_TRUE(Call("SubtractUserVirtualCurrency", {{"VirtualCurrency", "CN"}, {"Amount", 450}}, poor.Ticket).Ok());
    OnlineClient& a = Welcomed(ann);
    OnlineClient& b = Welcomed(bob);
    OnlineClient& c = Welcomed(cat);
    OnlineClient& d = Welcomed(dan);
    OnlineClient& p = Welcomed(poor);
    a.Send(Online::CreateRequest{2, Rules::GameMode::Classic});
    ASSERT_TRUE(Table.RunUntil([&] { return a.Seat.Room().has_value(); }));
    const std::string code = a.Seat.Room()->Code;
    ASSERT_EQ(code.size(), 6u);
    EXPECT_TRUE(a.Seat.Room()->Host);
    std::string other = code;
    other[0] = other[0] == 'A' ? 'B' : 'A';
    std::string lower = code;
    for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));

    EXPECT_EQ(RefusalOf(a, Online::StartRequest{}), "too_few_players");
    EXPECT_EQ(RefusalOf(c, Online::JoinRequest{other}), "no_such_room");
    EXPECT_EQ(RefusalOf(p, Online::JoinRequest{code}), "not_enough_coins");
    b.SendText(R"({"type":"join","code":")" + lower + R"("})");
    ASSERT_TRUE(Table.RunUntil([&] { return b.Seat.Room() && a.Seat.Room()->Players.size() == 2; }));
    EXPECT_FALSE(b.Seat.Room()->Host);
    EXPECT_EQ(RefusalOf(b, Online::StartRequest{}), "not_host");
    EXPECT_EQ(RefusalOf(b, Online::FillRequest{1, Rules::BotLevel::Easy}), "not_host");
    EXPECT_EQ(RefusalOf(a, Online::FillRequest{1, Rules::BotLevel::Easy}), "room_full");  // two seats play 0 and 2
    EXPECT_EQ(RefusalOf(c, Online::JoinRequest{code}), "room_full");
    EXPECT_EQ(RefusalOf(c, Online::StartRequest{}), "no_such_room");
    d.Send(Online::CreateRequest{4, Rules::GameMode::Battle});
    d.Send(Online::QuickRequest{4, Rules::GameMode::Battle});
    EXPECT_EQ(RefusalOf(d, Online::CreateRequest{2, Rules::GameMode::Classic}), "too_many_rooms");
    EXPECT_EQ(RefusalOf(c, Online::Ack{"no-such-match", 3}), "not_in_match");
    const size_t before = c.Seat.Errors().size();
    c.SendText("{\"type\":\"join\",");
    ASSERT_TRUE(Table.RunUntil([&] { return c.Seat.Errors().size() > before; }));
    EXPECT_EQ(c.Seat.Errors().back().Code, "bad_message");
    // The connection stays for the next request.
    c.Send(Online::CreateRequest{3, Rules::GameMode::Classic});
    ASSERT_TRUE(Table.RunUntil([&] { return c.Seat.Room().has_value(); }));
    EXPECT_EQ(c.Seat.Room()->Seats, 3);
}

TEST_F(OnlineRefusalTest, ABurstPastTheRateIsDroppedAndTheConnectionStays) {
    OnlineClient& a = Welcomed(NewGuest());
    // Each is answered: those within the rate reach the lobby (no such match), the rest are dropped.
    for (int i = 0; i < 60; ++i) a.Send(Online::Ack{"m", i});
    auto count = [&](const char* code) {
        return std::count_if(a.Seat.Errors().begin(), a.Seat.Errors().end(), [&](const auto& e) { return e.Code == code; });
    };
    ASSERT_TRUE(Table.RunUntil([&] { return a.Seat.Errors().size() == 60; }));
    EXPECT_GT(count("rate_limited"), 0);
    EXPECT_GT(count("not_in_match"), 0);
    // The connection stays: a request sent again once the rate allows it is served.
    size_t answered = a.Seat.Errors().size();
    a.Send(Online::CreateRequest{2, Rules::GameMode::Classic});
    ASSERT_TRUE(Table.RunUntil([&] {
        if (a.Seat.Errors().size() > answered) {
            answered = a.Seat.Errors().size();
            a.Send(Online::CreateRequest{2, Rules::GameMode::Classic});
        }
        return a.Seat.Room().has_value();
    }));
}

TEST_F(OnlineRefusalTest, ActsOutOfTurnNotMovableStaleOrRepeatedAreRefusedAndChangeNothing) {
    const Session ann = NewGuest(), bob = NewGuest();
    OnlineClient& a = Welcomed(ann);
    OnlineClient& b = Welcomed(bob);
    a.Send(Online::CreateRequest{2, Rules::GameMode::Classic});
    ASSERT_TRUE(Table.RunUntil([&] { return a.Seat.Room().has_value(); }));
    a.Seat.Plays = false;
    b.Seat.Plays = false;
    b.Send(Online::JoinRequest{a.Seat.Room()->Code});
    ASSERT_TRUE(Table.RunUntil([&] { return a.Seat.Room()->Players.size() == 2; }));
    a.Send(Online::StartRequest{});
    ASSERT_TRUE(Table.RunUntil([&] { return a.Seat.Events().size() >= 2 && b.Seat.Events().size() >= 2; }));
    const int first = a.Seat.Start()->First;
    OnlineClient& turn = a.Seat.Start()->You == first ? a : b;
    OnlineClient& waiting = &turn == &a ? b : a;
    const std::string match = a.Seat.MatchId();
    const int64_t last = turn.Seat.LastSeq();
    struct Case {
        OnlineClient* Who;
        Act What;
        const char* Code;
    };
    const Case cases[] = {
        {&waiting, Act{match, last, Act::Do::Roll, -1, {}}, "out_of_turn"},
        {&turn, Act{match, last, Act::Do::Move, 0, {}}, "not_movable"},  // no roll yet
        {&turn, Act{match, last, Act::Do::Arm, -1, {0}}, "not_movable"},  // Classic has no bombs
        {&turn, Act{match, 0, Act::Do::Roll, -1, {}}, "stale_step"},     // before the turn was given
        {&turn, Act{"another", last, Act::Do::Roll, -1, {}}, "not_in_match"},
    };
    for (const Case& c : cases) EXPECT_EQ(RefusalOf(*c.Who, c.What), c.Code) << c.Code;
    EXPECT_EQ(turn.Seat.LastSeq(), last) << "a refused act changes nothing";
    // The roll itself, then the same roll again: a repeat.
    const Act roll{match, last, Act::Do::Roll, -1, {}};
    turn.Send(roll);
    ASSERT_TRUE(Table.RunUntil([&] { return turn.Seat.LastSeq() > last; }));
    const std::string repeat = RefusalOf(turn, roll);
    EXPECT_TRUE(repeat == "stale_step" || repeat == "out_of_turn") << repeat;
    int rolls = 0;
    for (const auto& e : turn.Seat.Events())
        rolls += e.Event.What == Online::OnlineEvent::Kind::Rules && e.Event.Match.What == Rules::MatchEvent::Kind::Roll;
    EXPECT_EQ(rolls, 1);
    EXPECT_EQ(turn.Seat.Problem(), "");
}

}  // namespace
}  // namespace Kestrune::Server::Tests
