// A match played by the rules-only simulator is played again from its move log alone, on the
// rules core, to the same trace.
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../match/GameFixture.h"
#include "SettledTrace.h"
#include "game/persistence/SaveData.h"
#include "game/sim/MatchSimulator.h"
#include "game/sim/RulesSimulator.h"
#include "game/sim/RulesTrace.h"
#include "rules/MatchReplay.h"
#include "rules/RewardTable.h"

namespace Kestrune::TestSupport {
namespace {

using namespace Enums;

// The match's own lines; the wallet belongs to the save record, which a replay leaves alone.
std::vector<std::string> MatchLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (nlohmann::json::parse(line)["e"] != "wallet") out.push_back(line);
    return out;
}

std::string Replay(const Rules::MoveLog& log, const nlohmann::ordered_json& startFields) {
    std::ostringstream out;
    RulesTrace trace([&out](const nlohmann::ordered_json& line) { out << line.dump() << '\n'; }, startFields);
    const Rules::MatchState start(log.Settings);
    trace.Start(start);
    // Only the end line needs the state it ends with; it is written below.
    const Rules::MatchState end = Rules::MatchReplay::Play(log, [&](const Rules::MatchEvent& e) { trace.Tell(e, start); });
    trace.End(end, Rules::RewardTable::Of(end));
    return out.str();
}

class MoveLogReplayTest : public GameFixture {};

TEST_F(MoveLogReplayTest, AMatchReplayedFromItsLogWritesItsTraceAgain) {
    struct Case {
        const char* Name;
        GameType Type;
        GameMode Mode;
        PlayersCount Players;
        std::optional<BotLevel> SeatOne;
    } cases[] = {
        {"pass-and-play Battle, four persons", GameType::Local, GameMode::Battle, PlayersCount::Four, std::nullopt},
        {"a person against bots", GameType::WithBot, GameMode::Battle, PlayersCount::Three, std::nullopt},
        {"bots only", GameType::WithBot, GameMode::Classic, PlayersCount::Two, BotLevel::Hard},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        DataPersistence::SaveData::Reset();
        MatchSimulator::Options o;
        o.Seed = 23;
        o.Type = c.Type;
        o.Mode = c.Mode;
        o.Players = c.Players;
        o.SeatOne = c.SeatOne;
        o.TimeoutChance = 0.4;
        std::ostringstream played;
        Rules::MoveLog log;
        const auto result = RulesSimulator(o).RunMatch(0, &played, &log);
        ASSERT_TRUE(result.Finished);
        EXPECT_EQ(log.Choices.empty(), c.SeatOne.has_value());
        const Rules::MoveLog read = Rules::MoveLog::Read(log.Write());
        EXPECT_EQ(MatchLines(Replay(read, {{"match", 0}, {"seed", result.Seed}})), MatchLines(played.str()));
    }
}

// The real Game scene writes the log its settlement sends: the rules core plays it again to the
// same match, the persons' taps, bombs, timer moves and all.
TEST_F(MoveLogReplayTest, TheGameScenesOwnLogPlaysItsMatchAgain) {
    struct Case {
        const char* Name;
        GameType Type;
        GameMode Mode;
        PlayersCount Players;
        uint64_t Seed;
        // Killed now and then and resumed from its snapshot, which carries the log on.
        double Interrupts;
    } cases[] = {
        {"a person against bots, Battle", GameType::WithBot, GameMode::Battle, PlayersCount::Three, 31, 0},
        {"pass-and-play Classic", GameType::Local, GameMode::Classic, PlayersCount::Two, 32, 0},
        {"a person against three bots, resumed", GameType::WithBot, GameMode::Classic, PlayersCount::Four, 33, 0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        DataPersistence::SaveData::Reset();
        MatchSimulator::Options o;
        o.Seed = c.Seed;
        o.Type = c.Type;
        o.Mode = c.Mode;
        o.Players = c.Players;
        o.TimeoutChance = 0.4;
        o.InterruptChance = c.Interrupts;
        std::ostringstream played;
        const auto result = MatchSimulator(o).RunMatch(0, &played);
        ASSERT_TRUE(result.Finished);
        ASSERT_TRUE(result.LogComplete);
        const Rules::MoveLog read = Rules::MoveLog::Read(result.Log.Write());
        // The turns a break cut off, played again after the resume, count once.
        const auto matches = SettleTrace(played.str());
        std::string settled;
        for (const std::string& line : matches.at(0).Lines) settled += line + "\n";
        EXPECT_EQ(MatchLines(Replay(read, {{"match", 0}, {"seed", result.Seed}})), MatchLines(settled));
    }
}

TEST_F(MoveLogReplayTest, ALogThatDoesNotMakeItsMatchIsRefusedSayingWhere) {
    MatchSimulator::Options o;
    o.Type = GameType::Local;
    o.Players = PlayersCount::Two;
    Rules::MoveLog log;
    (void)RulesSimulator(o).RunMatch(0, nullptr, &log);
    ASSERT_GT(log.Choices.size(), 4u);
    struct Case {
        const char* Name;
        std::function<void(Rules::MoveLog&)> Change;
        const char* Why;
    } cases[] = {
        {"cut short", [](Rules::MoveLog& l) { l.Choices.resize(l.Choices.size() / 2); }, "more choices"},
        {"a choice too many", [](Rules::MoveLog& l) { l.Choices.push_back(l.Choices.back()); }, "ended before"},
        {"another seat's choice",
         [](Rules::MoveLog& l) {
             auto& c = l.Choices[1];
             c.Seat = c.Seat == Rules::PlayerId::One ? Rules::PlayerId::Three : Rules::PlayerId::One;
         },
         "is to move"},
        {"another die", [](Rules::MoveLog& l) { l.DieSeed ^= 1; }, "move log"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Rules::MoveLog bad = log;
        c.Change(bad);
        try {
            (void)Rules::MatchReplay::Play(bad);
            ADD_FAILURE() << "replayed";
        } catch (const Rules::MoveLogError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Why), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace Kestrune::TestSupport
