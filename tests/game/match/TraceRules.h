#pragma once
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "game/common/Enums.h"

namespace Kestrune::TestSupport {

// Checks a simulator trace against the rules of play; returns the number of matches that ended.
// A "resume" line goes on from the snapshot taken when the last turn was given: the pieces it
// lays out must stand where the trace had them then, and what happened after that turn (cut off
// by the break) is played again, so the checks go on from that moment.
inline int CheckTraceRules(const std::string& trace, Enums::GameType type) {
    struct Position {
        std::map<std::pair<std::string, int>, int> at;
        std::map<std::string, int> homes, empties, forced;
        bool first = true;
    };
    std::istringstream in(trace);
    std::string line;
    Position now, atTurn;
    bool turnGiven = false;
    std::string lastTurn;
    bool lastForced = false;
    int ends = 0;
    while (std::getline(in, line)) {
        const auto e = nlohmann::json::parse(line);
        const std::string kind = e["e"];
        if (kind == "start") {
            now = {};
            turnGiven = false;
        } else if (kind == "resume") {
            if (turnGiven) {
                for (const auto& [seat, cells] : e["pieces"].items())
                    for (int k = 0; k < static_cast<int>(cells.size()); ++k) {
                        const int before = atTurn.at[std::make_pair(seat, k)];
                        EXPECT_EQ(cells[static_cast<size_t>(k)].get<int>(), before)
                            << "seat " << seat << " piece " << k << " resumed elsewhere: " << line;
                    }
                now = atTurn;
            } else {
                // The trace begins with the resumed match: its layout is where the rules start.
                now = {};
                now.first = false;
                for (const auto& [seat, cells] : e["pieces"].items())
                    for (int k = 0; k < static_cast<int>(cells.size()); ++k) {
                        const int cell = cells[static_cast<size_t>(k)];
                        now.at[std::make_pair(seat, k)] = cell;
                        now.homes[seat] += cell == 57;
                    }
            }
        } else if (kind == "turn") {
            atTurn = now;
            turnGiven = true;
            lastTurn = e["seat"];
            lastForced = e["forced_six"];
            if (lastForced && !(now.first && type == Enums::GameType::WithBot)) {
                EXPECT_GE(now.empties[lastTurn], 3) << line;
                EXPECT_LE(++now.forced[lastTurn], 1) << line;
            }
            now.first = false;
        } else if (kind == "roll") {
            EXPECT_EQ(e["seat"], lastTurn);
            if (lastForced) {
                EXPECT_EQ(e["value"], 6);
            }
        } else if (kind == "none") {
            ++now.empties[e["seat"].get<std::string>()];
        } else if (kind == "move") {
            auto key = std::make_pair(e["seat"].get<std::string>(), e["piece"].get<int>());
            EXPECT_EQ(e["from"].get<int>(), now.at[key]) << line;
            EXPECT_LE(e["to"].get<int>(), 57);
            now.at[key] = e["to"];
        } else if (kind == "capture" || kind == "explode") {
            // Sent home by a capture or by a bomb.
            now.at[{e["victim"].get<std::string>(), e["victim_piece"].get<int>()}] = 0;
        } else if (kind == "home") {
            ++now.homes[e["seat"].get<std::string>()];
        } else if (kind == "end") {
            ++ends;
            EXPECT_EQ(now.homes[e["winner"].get<std::string>()], 4);
            EXPECT_EQ(e["ranking"][0], e["winner"]);
        }
    }
    return ends;
}

}  // namespace Kestrune::TestSupport
