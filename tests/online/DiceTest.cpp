// The dice of an online match: the derivation against vectors computed apart from this code (a
// few lines of Python's hmac), and the check a client makes after a match, on a match the rules
// core really played with those dice.
#include <gtest/gtest.h>

#include "online/DiceCheck.h"
#include "online/DiceDerivation.h"
#include "online/Hex.h"
#include "online/OnlineDieSource.h"
#include "rules/BotChoice.h"
#include "rules/MatchState.h"

namespace Kestrune::Online::Test {
namespace {

std::vector<uint8_t> CountingSeed() {
    std::vector<uint8_t> seed;
    for (int i = 0; i < 32; ++i) seed.push_back(static_cast<uint8_t>(i));
    return seed;
}

TEST(DiceDerivation, FacesMatchIndependentlyComputedVectors) {
    struct Case {
        std::vector<uint8_t> Seed;
        std::vector<std::string> ClientSeeds;
        std::vector<int> Faces;
    };
    const Case cases[] = {
        {CountingSeed(), {"00112233445566778899aabbccddeeff", ""}, {1, 4, 5, 4, 5, 4, 2, 4, 4, 3, 5, 3}},
        {CountingSeed(), {"aaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbb", "", std::string(64, 'c')}, {2, 3, 2, 2, 3, 3, 5, 4, 1, 3, 3, 6}},
        {std::vector<uint8_t>(32, 0xff), {"0123456789abcdef"}, {5, 2, 4, 6, 2, 2, 1, 3}},
    };
    for (const Case& c : cases) {
        const DiceDerivation dice(c.Seed, c.ClientSeeds);
        for (size_t i = 0; i < c.Faces.size(); ++i) EXPECT_EQ(dice.Face(i), c.Faces[i]) << c.ClientSeeds[0] << " roll " << i;
    }
}

TEST(DiceDerivation, CommitmentMessageAndSeedSize) {
    EXPECT_EQ(DiceDerivation::Commitment(CountingSeed()), "630dcd2966c4336691125448bbb25b4ff412a49c732db2c8abc1b8581bd710dd");
    EXPECT_EQ(DiceDerivation::Commitment(std::vector<uint8_t>(32, 0xff)),
              "af9613760f72635fbdb44a5a0a63c39f12af30f950a6ee5c971be188e89c4051");
    const DiceDerivation dice(CountingSeed(), {"ab", "", "cd"});
    EXPECT_EQ(dice.MessageOf(17, 0), "ab::cd:17:0");
    EXPECT_EQ(dice.MessageOf(0, 2), "ab::cd:0:2");
    EXPECT_THROW(DiceDerivation(std::vector<uint8_t>(31), {}), std::invalid_argument);
    const auto a = DiceDerivation::RandomSeed(), b = DiceDerivation::RandomSeed();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
}

TEST(DiceDerivation, TheDieSourceCountsItsRollsFromWhereItIsToldTo) {
    const DiceDerivation dice(CountingSeed(), {"00112233445566778899aabbccddeeff", ""});
    OnlineDieSource fresh(dice), resumed(dice, 5);
    for (int i = 0; i < 5; ++i) fresh.NextFace();
    EXPECT_EQ(fresh.NextIndex(), 5u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(fresh.NextFace(), resumed.NextFace());
}

// A whole match on the rules core with the online dice, every seat a bot, as the server plays it:
// roll 0 names the first seat, a forced six draws nothing.
struct PlayedMatch {
    std::vector<OnlineEvent> Events;
    int First = 0;
    int ForcedSixes = 0;
};

PlayedMatch Play(const std::vector<uint8_t>& seed, const std::vector<std::string>& clientSeeds, int seats) {
    OnlineDieSource die(DiceDerivation(seed, clientSeeds));
    PlayedMatch played;
    played.First = DiceCheck::FirstSeatFor(die.NextFace(), seats);
    Rules::MatchSettings s;
    s.Type = Rules::GameType::Online;
    s.Count = seats;
    s.First = static_cast<Rules::PlayerId>(played.First);
    s.SeatBots.fill(Rules::BotLevel::Normal);
    Rules::MatchState match(s);
    Rules::RandomStream bots(7);
    auto keep = [&](const Rules::MatchEvents& events) {
        for (const auto& e : events) {
            OnlineEvent online;
            online.Match = e;
            played.Events.push_back(online);
        }
    };
    keep(match.Start());
    while (!match.Over) {
        if (match.ForcedSixDue) ++played.ForcedSixes;
        keep(match.Roll(match.ForcedSixDue ? 6 : die.NextFace()));
        if (!match.AwaitingMove) continue;
        const auto movable = match.MovablePieces();
        keep(match.Move(Rules::BotChoice::ChooseMove(Rules::BotLevel::Normal, match, movable, bots)));
    }
    return played;
}

class DiceCheckTest : public ::testing::Test {
protected:
    std::vector<uint8_t> Seed = CountingSeed();
    std::vector<std::string> ClientSeeds{"00112233445566778899aabbccddeeff", "", "0123456789abcdef", "fedcba9876543210"};
    std::string Commit = DiceDerivation::Commitment(Seed);
    PlayedMatch Match = Play(Seed, ClientSeeds, 4);

    DiceCheck::Result Check(const std::string& seedHex, const std::vector<OnlineEvent>& events, int first) const {
        return DiceCheck::Verify(Commit, seedHex, ClientSeeds, 4, first, events);
    }
    // The index each Roll event drew, -1 for a forced six.
    std::vector<long long> RollIndices() const {
        std::vector<long long> out;
        long long next = 1;
        bool forced = false;
        for (const auto& e : Match.Events) {
            if (e.Match.What == Rules::MatchEvent::Kind::Turn) forced = e.Match.ForcedSix;
            if (e.Match.What == Rules::MatchEvent::Kind::Roll) out.push_back(forced ? -1 : next++);
        }
        return out;
    }
};

TEST_F(DiceCheckTest, AMatchPlayedOnItsDiceIsVerified) {
    ASSERT_GT(Match.ForcedSixes, 0) << "the match should have a forced six to show it draws nothing";
    const auto result = Check(Hex::Encode(Seed), Match.Events, Match.First);
    EXPECT_TRUE(result.Verified) << result.Problem;
    EXPECT_EQ(result.FirstBadRoll, -1);
}

TEST_F(DiceCheckTest, ATamperedSeedIsCaught) {
    for (size_t byte : {size_t{0}, size_t{17}, size_t{31}}) {
        auto tampered = Seed;
        tampered[byte] ^= 0x01;
        const auto result = Check(Hex::Encode(tampered), Match.Events, Match.First);
        EXPECT_FALSE(result.Verified) << byte;
        EXPECT_EQ(result.Problem, "the revealed seed is not the one committed to");
    }
    for (const std::string& bad : std::vector<std::string>{"", "zz", std::string(62, 'a')}) EXPECT_FALSE(Check(bad, Match.Events, Match.First).Verified);
}

TEST_F(DiceCheckTest, TheFirstRollThatDiffersIsNamed) {
    const auto indices = RollIndices();
    // An early and a late drawn roll, each changed to another face.
    std::vector<size_t> picks;
    for (size_t i = 0; i < indices.size() && picks.size() < 1; ++i)
        if (indices[i] > 0) picks.push_back(i);
    for (size_t i = indices.size(); i-- > 0 && picks.size() < 2;)
        if (indices[i] > 0) picks.push_back(i);
    for (size_t pick : picks) {
        auto events = Match.Events;
        size_t roll = 0;
        for (auto& e : events) {
            if (e.Match.What != Rules::MatchEvent::Kind::Roll) continue;
            if (roll++ == pick) e.Match.Value = e.Match.Value % 6 + 1;
        }
        const auto result = Check(Hex::Encode(Seed), events, Match.First);
        EXPECT_FALSE(result.Verified);
        EXPECT_EQ(result.FirstBadRoll, indices[pick]);
    }
}

TEST_F(DiceCheckTest, AnotherFirstSeatThanRollZeroGivesIsCaught) {
    const auto result = Check(Hex::Encode(Seed), Match.Events, (Match.First + 1) % 4);
    EXPECT_FALSE(result.Verified);
    EXPECT_EQ(result.FirstBadRoll, 0);
}

TEST(DiceCheck, FirstSeatsAreThoseThatPlay) {
    struct Case {
        int Face, Seats, Seat;
    };
    for (const Case c : {Case{1, 2, 0}, Case{2, 2, 2}, Case{6, 2, 2}, Case{3, 3, 2}, Case{4, 3, 0}, Case{4, 4, 3}, Case{5, 4, 0}})
        EXPECT_EQ(DiceCheck::FirstSeatFor(c.Face, c.Seats), c.Seat) << c.Face << " of " << c.Seats;
}

}  // namespace
}  // namespace Kestrune::Online::Test
