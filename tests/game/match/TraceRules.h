#pragma once
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "game/common/Enums.h"

namespace Kestrune::TestSupport {

// Checks a simulator trace against the rules of play; returns the number of matches that ended.
inline int CheckTraceRules(const std::string& trace, Enums::GameType type) {
    std::istringstream in(trace);
    std::string line;
    std::map<std::pair<std::string, int>, int> at;
    std::map<std::string, int> homes, empties, forced;
    std::string lastTurn;
    bool lastForced = false, first = true;
    int ends = 0;
    while (std::getline(in, line)) {
        const auto e = nlohmann::json::parse(line);
        const std::string kind = e["e"];
        if (kind == "start") {
            at.clear();
            homes.clear();
            empties.clear();
            forced.clear();
            first = true;
        } else if (kind == "turn") {
            lastTurn = e["seat"];
            lastForced = e["forced_six"];
            if (lastForced && !(first && type == Enums::GameType::WithBot)) {
                EXPECT_GE(empties[lastTurn], 3) << line;
                EXPECT_LE(++forced[lastTurn], 1) << line;
            }
            first = false;
        } else if (kind == "roll") {
            EXPECT_EQ(e["seat"], lastTurn);
            if (lastForced) {
                EXPECT_EQ(e["value"], 6);
            }
        } else if (kind == "none") {
            ++empties[e["seat"].get<std::string>()];
        } else if (kind == "move") {
            auto key = std::make_pair(e["seat"].get<std::string>(), e["piece"].get<int>());
            EXPECT_EQ(e["from"].get<int>(), at[key]) << line;
            EXPECT_LE(e["to"].get<int>(), 57);
            at[key] = e["to"];
        } else if (kind == "capture" || kind == "explode") {
            // Sent home by a capture or by a bomb.
            at[{e["victim"].get<std::string>(), e["victim_piece"].get<int>()}] = 0;
        } else if (kind == "home") {
            ++homes[e["seat"].get<std::string>()];
        } else if (kind == "end") {
            ++ends;
            EXPECT_EQ(homes[e["winner"].get<std::string>()], 4);
            EXPECT_EQ(e["ranking"][0], e["winner"]);
        }
    }
    return ends;
}

}  // namespace Kestrune::TestSupport
