// kestrune-sim --online against the kestrune-server program: simulated guests play whole
// matches through the real online port, dropping their connections now and then, and the trace
// alone carries what anyone needs to check the dice.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "ServerProcess.h"
#include "TestDatabase.h"
#include "online/DiceCheck.h"
#include "online/DiceDerivation.h"
#include "online/Hex.h"

namespace Kestrune::Server::Tests {
namespace {

using nlohmann::json;

std::vector<json> ReadLines(const std::filesystem::path& path) {
    std::vector<json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
}

TEST(OnlineSimulation, SimulatedGuestsPlayThroughTheServerAndTheTraceProvesTheDice) {
    const std::string binary = ServerProcess::Binary();
    if (binary.empty()) GTEST_SKIP() << "KESTRUNE_TEST_BIN_DIR is not set";
    TestDatabase database(Store::Sqlite);
    ServerProcess server(binary, database.Location(), "normal", {"--online-time-scale", "0.002"});
    ASSERT_NE(server.Port(), 0);
    ASSERT_NE(server.OnlinePort(), 0);
    const auto trace = database.Dir() / "online.jsonl";
    const std::string sim = std::string(std::getenv("KESTRUNE_TEST_BIN_DIR")) + "/app/kestrune-sim/kestrune-sim";
    const std::string command = sim + " --online http://127.0.0.1:" + std::to_string(server.Port()) +
                                " --online-socket ws://127.0.0.1:" + std::to_string(server.OnlinePort()) +
                                "/online --players 2 --matches 2 --drop 0.03 --trace " + trace.string() + " > " +
                                (database.Dir() / "sim.out").string() + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << std::ifstream(database.Dir() / "sim.out").rdbuf();

    const auto lines = ReadLines(trace);
    int matches = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i]["e"] != "start") continue;
        ++matches;
        const json& start = lines[i];
        EXPECT_EQ(start["type"], "Online");
        EXPECT_EQ(start["seats"][0][0], "One");
        EXPECT_EQ(start["seats"][1][0], "Three");
        EXPECT_EQ(start["seats"][0][1], start["color"]);
        const auto seeds = start["client_seeds"].get<std::vector<std::string>>();
        ASSERT_EQ(seeds.size(), 2u);
        // From the trace alone: the seed is the one committed to, roll 0 gave seat One (the
        // start's colour, the server's seat of that number) the first turn, every roll is the
        // derivation's, a forced six drew nothing.
        size_t end = i + 1;
        while (end < lines.size() && lines[end]["e"] != "end") ++end;
        ASSERT_LT(end, lines.size());
        const auto seed = Online::Hex::Decode(lines[end]["dice_seed"].get<std::string>());
        EXPECT_EQ(Online::DiceDerivation::Commitment(seed), start["dice_commit"]);
        const Online::DiceDerivation dice(seed, seeds);
        static const std::vector<std::string> colors{"Blue", "Red", "Green", "Yellow"};
        const int firstSeat = static_cast<int>(std::find(colors.begin(), colors.end(), start["color"]) - colors.begin());
        EXPECT_EQ(Online::DiceCheck::FirstSeatFor(dice.Face(0), 2), firstSeat);
        uint64_t roll = 1;
        bool forced = false;
        for (size_t k = i + 1; k < end; ++k) {
            if (lines[k]["e"] == "turn") forced = lines[k]["forced_six"];
            if (lines[k]["e"] != "roll") continue;
            if (forced) {
                EXPECT_EQ(lines[k]["value"], 6);
            } else {
                EXPECT_EQ(lines[k]["value"], dice.Face(roll)) << "roll " << roll;
                ++roll;
            }
            forced = false;
        }
        EXPECT_GT(roll, 10u);
    }
    EXPECT_EQ(matches, 2);
}

}  // namespace
}  // namespace Kestrune::Server::Tests
