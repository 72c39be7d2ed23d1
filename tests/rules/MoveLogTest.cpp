/*
 * Checks that a move log survives being written and read, and that damaged text is refused with a
 * reason. The log holds the match settings, two seeds and the list of choices. Refusals are made
 * by spoiling one detail of a good text at a time and looking for a telling part of the error
 * message.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "rules/MoveLog.h"

namespace Kestrune::Rules {
namespace {

MoveLog Sample() {
    MoveLog log;
    log.Settings.Mode = GameMode::Battle;
    log.Settings.Type = GameType::WithBot;
    log.Settings.Color = PlayerColor::Yellow;
    log.Settings.Count = 3;
    log.Settings.Bots = BotLevel::Hard;
    log.Settings.SeatOneBot = BotLevel::Normal;
    // Has its top bit set, so it comes back whole only if the seed is handled as an unsigned
    // 64-bit number.
    log.DieSeed = 0xfedcba9876543210ull;
    log.BotSeed = 7;
    // An Arm choice names no single piece and has -1 there; the moves name pieces 3 and 0.
    log.Choices = {{MoveLog::Choice::Kind::Arm, PlayerId::Two, -1, false, {}},
                   {MoveLog::Choice::Kind::Move, PlayerId::Two, 3, false, {}},
                   {MoveLog::Choice::Kind::Move, PlayerId::Three, 0, true, {}}};
    return log;
}

TEST(MoveLogTest, WhatIsWrittenReadsBackTheSame) {
    MoveLog plain;
    // A seat One without a bot must come back as none, not as some default level.
    plain.Settings.SeatOneBot.reset();
    for (const MoveLog& log : {Sample(), plain}) {
        const MoveLog back = MoveLog::Read(log.Write());
        EXPECT_EQ(back, log);
        // Comparing the texts as well would show a difference that the comparison of logs passes
        // over.
        EXPECT_EQ(back.Write(), log.Write());
    }
}

TEST(MoveLogTest, TextThatIsNoLogOfTheseRulesIsRefusedSayingWhy) {
    const std::string good = Sample().Write();
    auto edited = [&](const std::function<void(nlohmann::json&)>& change) {
        // Parsed anew for each case, so changes do not add up.
        auto j = nlohmann::json::parse(good);
        change(j);
        return j.dump();
    };
    // Counts and numbers are tried just past their range: five seats, colour 4 and piece 4, where
    // pieces run from 0 to 3.
    struct Case {
        const char* Name;
        std::string Text;
        const char* Why;
    } cases[] = {
        {"not JSON", good.substr(0, good.size() / 2), "not JSON"},
        {"a list", "[1]", "not a JSON object"},
        {"another rules version", edited([](auto& j) { j["rules"] = 2; }), "rules version 2"},
        {"no seeds", edited([](auto& j) { j.erase("die_seed"); }), "\"die_seed\" is missing"},
        {"a negative seed", edited([](auto& j) { j["bot_seed"] = -3; }), "\"bot_seed\" is not a seed"},
        {"five seats", edited([](auto& j) { j["settings"]["count"] = 5; }), "\"count\" is 5"},
        {"an unknown colour", edited([](auto& j) { j["settings"]["color"] = 4; }), "\"color\""},
        {"a fifth piece", edited([](auto& j) { j["choices"][1]["piece"] = 4; }), "\"piece\" is 4"},
        {"a choice of no seat", edited([](auto& j) { j["choices"][0].erase("seat"); }), "\"seat\" is missing"},
        {"choices not a list", edited([](auto& j) { j["choices"] = 3; }), "\"choices\" is not a list"},
        {"a piece given as text", edited([](auto& j) { j["choices"][1]["piece"] = "3"; }), "not a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            (void)MoveLog::Read(c.Text);
            // Reached only when Read accepted the text. It records a failure without throwing, so
            // the remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const MoveLogError& e) {
            // Looks for a part of the message only, so its other wording may change.
            EXPECT_NE(std::string(e.what()).find(c.Why), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace Kestrune::Rules
