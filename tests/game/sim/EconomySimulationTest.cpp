// The simulator plays through the economy: the fee before each match against bots, the results
// popup's rewards and statistics after it, on the real save record.
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../match/GameFixture.h"
#include "game/persistence/SaveData.h"
#include "game/sim/MatchSimulator.h"

namespace Kestrune::TestSupport {
namespace {

using namespace Enums;
using DataPersistence::SaveData;

class EconomySimulationTest : public GameFixture {};

// Keeps its own wallet while reading the trace and compares it with the logged wallet lines, then
// with the simulator's summary. A mistake in a fee, reward or top-up therefore shows at the match
// where it happens.
TEST_F(EconomySimulationTest, EveryMatchPaysItsFeeAndEndsWithTheResults) {
    struct Case {
        const char* Name;
        GameType Type;
        PlayersCount Players;
        int StartCoins;
        int Matches;
    } cases[] = {
        {"two seats against bots, short of the fee at first", GameType::WithBot, PlayersCount::Two, 40, 3},
        {"four seats against bots", GameType::WithBot, PlayersCount::Four, 500, 2},
        {"pass-and-play", GameType::Local, PlayersCount::Three, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears coins and statistics left by the previous row, since the totals below are
        // compared with this row's matches alone.
        SaveData::Reset();
        // The second value is gems; no step here spends or earns them, so wallet lines must still
        // show 7.
        SaveData::State().Currency = {c.StartCoins, 7};
        MatchSimulator::Options o;
        o.Matches = c.Matches;
        o.Seed = 5;
        o.Players = c.Players;
        o.Type = c.Type;
        std::ostringstream trace;
        const auto summary = MatchSimulator(o).Run(&trace);
        ASSERT_EQ(summary.Finished, c.Matches);

        // Walk the trace: each end line carries every ranked seat's reward, and the wallet line
        // after it follows from the fee and the player's reward.
        int coins = c.StartCoins, earnings = 0, ends = 0, ads = 0;
        std::istringstream in(trace.str());
        std::vector<int> paid;
        for (std::string line; std::getline(in, line);) {
            const auto e = nlohmann::json::parse(line);
            if (e["e"] == "start" && c.Type == GameType::WithBot) {
                // Too few coins for the fee of 100 means one ad worth 100 first, which also counts
                // as earnings. Starting with 40: 40 + 100 - 100 leaves 40, and the reward of 200
                // or 100 then covers the next fee, so that row sees one ad in all.
                if (coins < 100) {
                    coins += 100;
                    earnings += 100;
                    ++ads;
                }
                // The fee lowers coins but not earnings, which is why the two are tracked apart.
                coins -= 100;
            } else if (e["e"] == "end") {
                ++ends;
                ASSERT_TRUE(e.contains("rewards")) << line;
                const auto& rewards = e["rewards"];
                ASSERT_EQ(rewards.size(), static_cast<size_t>(c.Players)) << line;
                const int seats = static_cast<int>(c.Players);
                // Base reward by finishing place, multiplied by the number of seats: two seats pay
                // 200 and 100, four seats pay 400, 200, 100 and 40.
                const int table[] = {100, 50, 25, 10};
                for (size_t i = 0; i < rewards.size(); ++i) {
                    EXPECT_EQ(rewards[i][0], e["ranking"][i]) << line;
                    EXPECT_EQ(rewards[i][1], seats * table[i]) << line;
                    // Only seat One's reward against bots reaches the wallet. In pass-and-play the
                    // rewards are still listed in the trace, but coins stay at 0.
                    if (rewards[i][0] == "One" && c.Type == GameType::WithBot) {
                        coins += seats * table[i];
                        earnings += seats * table[i];
                    }
                }
            } else if (e["e"] == "wallet") {
                // The wallet line follows the end line, so the reward has already been added to
                // the expected coins.
                EXPECT_EQ(e["coins"], coins) << line;
                EXPECT_EQ(e["gems"], 7) << line;
                EXPECT_EQ(e["earnings"], earnings) << line;
            }
        }
        EXPECT_EQ(ends, c.Matches);
        EXPECT_EQ(summary.Coins, coins);
        EXPECT_EQ(summary.Earnings, earnings);
        EXPECT_EQ(summary.EntryAds, ads);
        // Pass-and-play charges nothing, so its fee count stays 0.
        EXPECT_EQ(summary.EntryFees, c.Type == GameType::WithBot ? c.Matches : 0);
        EXPECT_EQ(summary.TotalGames, c.Matches) << "pass-and-play counts too";
        int wins = 0;
        // Picks seat One's wins out of the per-seat map; a seat without an entry simply adds
        // nothing.
        for (const auto& [seat, n] : summary.Wins) wins += seat == PlayerId::One ? n : 0;
        EXPECT_EQ(summary.GameWins, wins);
        // Each match has one winner, so the four win counters must add up to the number of
        // matches.
        EXPECT_EQ(summary.GameWins + summary.Player2Wins + summary.Player3Wins + summary.Player4Wins, c.Matches);
        const std::string text = MatchSimulator::Format(summary, o);
        EXPECT_NE(text.find("wallet: coins " + std::to_string(coins)), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace Kestrune::TestSupport
