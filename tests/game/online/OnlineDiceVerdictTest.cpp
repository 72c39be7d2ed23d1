/*
 * Builds the messages of a whole two-seat match in memory and hands them to the game's match
 * client, without a server. ServedMatch derives its dice from a fixed seed, so the untouched list
 * passes the check. One test alters a single message and reads the verdict; the other repeats and
 * skips events to check the order rules.
 */
#include <gtest/gtest.h>

#include "game/online/OnlineLink.h"
#include "game/online/OnlineMatchClient.h"
#include "online/DiceCheck.h"
#include "online/DiceDerivation.h"
#include "online/Hex.h"

namespace Kestrune::Testing {
namespace {

using Online::DiceDerivation;
using Online::OnlineEvent;
using Kind = Rules::MatchEvent::Kind;

// A two-seat match as the server would send it: commitment, start, `rolls` numbered turns and
// rolls from the derivation (a forced six among them, which draws nothing), then the end.
struct ServedMatch {
    std::vector<uint8_t> seed = std::vector<uint8_t>(32, 7);
    std::vector<std::string> clientSeeds = {"00112233445566778899aabbccddeeff", ""};
    std::vector<Online::ServerMessage> messages;

    explicit ServedMatch(int rolls) {
        const DiceDerivation dice(seed, clientSeeds);
        messages.push_back(Online::Commit{"m1", DiceDerivation::Commitment(seed)});
        Online::MatchStart start;
        start.Match = "m1";
        start.Seats = 2;
        start.ClientSeeds = clientSeeds;
        start.First = Online::DiceCheck::FirstSeatFor(dice.Face(0), 2);
        messages.push_back(start);
        int64_t seq = 0;
        // Face 0 is spent on choosing the first seat, so rolls draw from 1. The forced six leaves
        // the index alone: six rolls use faces 1 to 5, and the fourth roll draws face 3.
        uint64_t index = 1;
        for (int i = 0; i < rolls; ++i) {
            const bool forced = i == 2;
            OnlineEvent turn;
            turn.Match.What = Kind::Turn;
            turn.Match.ForcedSix = forced;
            messages.push_back(Online::EventMessage{"m1", ++seq, turn});
            OnlineEvent roll;
            roll.Match.What = Kind::Roll;
            roll.Match.Value = forced ? 6 : dice.Face(index++);
            messages.push_back(Online::EventMessage{"m1", ++seq, roll});
        }
        Online::MatchEnd end;
        end.Match = "m1";
        // The end repeats the last event's number instead of taking a new one. Each pass adds a
        // turn and a roll, so six rolls end at 12.
        end.Seq = seq;
        end.Ranking = {0, 2};
        end.DiceSeed = Online::Hex::Encode(seed);
        end.ClientSeeds = clientSeeds;
        messages.push_back(end);
    }
    // The commitment and the start come before the events, so event 1 is at index 2. Numbers
    // outside the events reach another kind of message, and std::get then throws.
    Online::EventMessage& Event(int64_t seq) { return std::get<Online::EventMessage>(messages[size_t(seq) + 1]); }
    Online::MatchEnd& End() { return std::get<Online::MatchEnd>(messages.back()); }
};

TEST(OnlineDiceVerdict, TheDicePanelSaysVerifiedOrNamesWhatDoesNotMatch) {
    struct Case {
        const char* name;
        std::function<void(ServedMatch&)> tamper;
        const char* verdict;
    };
    // Event 8 is the fourth roll, which drew face 3, hence "Roll 3". The remainder plus one always
    // gives another valid face: 6 becomes 1, and 3 becomes 4. The commitment covers the server's
    // seed alone, so a changed client seed shows up in the dice instead, from roll 0 on.
    const Case cases[] = {
        {"as served", [](ServedMatch&) {}, "dice were verified"},
        {"a roll changed", [](ServedMatch& m) { m.Event(8).Event.Match.Value = m.Event(8).Event.Match.Value % 6 + 1; },
         "Roll 3 does not match"},
        {"another seed revealed", [](ServedMatch& m) { m.End().DiceSeed = std::string(64, 'a'); },
         "not the one committed to"},
        {"a client seed changed", [](ServedMatch& m) { m.End().ClientSeeds[0] = "ffffffffffffffff"; }, "Roll 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServedMatch served(6);
        c.tamper(served);
        OnlinePlay::OnlineLink link;  // not connected: what the client would send goes nowhere
        auto& match = link.Match();
        // Altered messages are accepted like the others; the difference appears only in the
        // verdict after the end.
        for (const auto& m : served.messages) EXPECT_TRUE(match.Take(m));
        ASSERT_EQ(match.GetPhase(), OnlinePlay::OnlineMatchClient::Phase::Ended);
        EXPECT_EQ(match.LastSeq(), 12);
        EXPECT_NE(match.DiceVerdict().find(c.verdict), std::string::npos) << match.DiceVerdict();
    }
}

TEST(OnlineMatchClientOrder, RepeatsAreDroppedAndAGapWaitsForTheMissingEvents) {
    ServedMatch served(4);
    OnlinePlay::OnlineLink link;
    auto& match = link.Match();
    match.Take(served.messages[0]);
    match.Take(served.messages[1]);
    match.Take(served.Event(1));
    match.Take(served.Event(2));
    match.Take(served.Event(1));  // replayed after a resume
    match.Take(served.Event(4));  // 3 was lost
    EXPECT_EQ(match.LastSeq(), 2);
    EXPECT_EQ(match.Events().size(), 2u);
    // Event 4 comes a second time here, now in its place. Eight stored events show that its early
    // arrival was not kept as an extra one.
    for (int64_t seq = 3; seq <= 8; ++seq) match.Take(served.Event(seq));
    EXPECT_EQ(match.LastSeq(), 8);
    EXPECT_EQ(match.Events().size(), 8u);
    // Number 9 would be the next in order, so only the match name can be the reason for refusing
    // it.
    EXPECT_FALSE(match.Take(Online::EventMessage{"another match", 9, {}})) << "another match's event is not ours";
}

}  // namespace
}  // namespace Kestrune::Testing
