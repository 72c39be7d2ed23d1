// The simulator on the rules alone plays the very matches the engine plays: for every setting,
// the same trace, line for line.
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "../match/GameFixture.h"
#include "game/persistence/SaveData.h"
#include "game/sim/MatchSimulator.h"
#include "game/sim/RulesSimulator.h"

namespace Kestrune::TestSupport {
namespace {

using namespace Enums;
using DataPersistence::SaveData;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The first line where the two traces part, with the line before it.
void ExpectSameTrace(const std::string& engine, const std::string& rules) {
    const auto a = Lines(engine), b = Lines(rules);
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string left = i < a.size() ? a[i] : "(end of trace)";
        const std::string right = i < b.size() ? b[i] : "(end of trace)";
        if (left == right) continue;
        ADD_FAILURE() << "line " << i + 1 << " after " << (i ? a[i - 1] : "nothing") << "\n engine: " << left
                      << "\n  rules: " << right;
        return;
    }
}

struct Setting {
    PlayersCount Players;
    GameType Type;
    GameMode Mode;
    BotLevel Bots = BotLevel::Easy;
    std::optional<BotLevel> SeatOne;
    PlayerColor Color = PlayerColor::Blue;
    double Interrupt = 0;
};

Setting Make(PlayersCount players, GameType type, GameMode mode, BotLevel bots = BotLevel::Easy,
             std::optional<BotLevel> seatOne = std::nullopt, PlayerColor color = PlayerColor::Blue) {
    return {players, type, mode, bots, seatOne, color, 0};
}

Setting Broken(Setting s) {
    s.Interrupt = 0.35;
    return s;
}

std::string NameOf(const Setting& s) {
    std::string name = std::to_string(static_cast<int>(s.Players)) + " seats " + std::string(ToString(s.Type)) + " " +
                       std::string(ToString(s.Mode)) + ", bots " + std::string(ToString(s.Bots));
    if (s.SeatOne) name += ", seat One " + std::string(ToString(*s.SeatOne));
    if (s.Interrupt > 0) name += ", broken off";
    return name + ", " + std::string(ToString(s.Color));
}

// gtest prints a parameter it cannot name as its raw bytes, padding and all.
void PrintTo(const Setting& s, std::ostream* out) { *out << NameOf(s); }

std::vector<Setting> EverySetting() {
    std::vector<Setting> out;
    for (auto players : {PlayersCount::Two, PlayersCount::Three, PlayersCount::Four})
        for (auto type : {GameType::Local, GameType::WithBot})
            for (auto mode : {GameMode::Classic, GameMode::Battle}) out.push_back(Make(players, type, mode));
    // The bot levels, against each other and for seat One.
    out.push_back(Make(PlayersCount::Four, GameType::WithBot, GameMode::Battle, BotLevel::Normal));
    out.push_back(Make(PlayersCount::Two, GameType::WithBot, GameMode::Classic, BotLevel::Hard));
    out.push_back(Make(PlayersCount::Four, GameType::WithBot, GameMode::Battle, BotLevel::Hard, BotLevel::Easy));
    out.push_back(Make(PlayersCount::Three, GameType::WithBot, GameMode::Classic, BotLevel::Easy, BotLevel::Normal));
    out.push_back(Make(PlayersCount::Four, GameType::WithBot, GameMode::Classic, BotLevel::Normal, BotLevel::Hard,
                       PlayerColor::Green));
    out.push_back(Make(PlayersCount::Three, GameType::Local, GameMode::Battle, BotLevel::Easy, std::nullopt,
                       PlayerColor::Yellow));
    // Broken off at every step of a turn and resumed, stored bombs paid before a break included.
    for (auto type : {GameType::Local, GameType::WithBot})
        for (auto mode : {GameMode::Classic, GameMode::Battle}) out.push_back(Broken(Make(PlayersCount::Four, type, mode)));
    out.push_back(Broken(Make(PlayersCount::Two, GameType::WithBot, GameMode::Battle, BotLevel::Hard)));
    out.push_back(Broken(Make(PlayersCount::Three, GameType::WithBot, GameMode::Battle, BotLevel::Normal, BotLevel::Hard)));
    return out;
}

class RulesOnlySimulationTest : public GameFixture, public ::testing::WithParamInterface<Setting> {
protected:
    // Both simulators from the same save record: a wallet short of the fee at first, so the
    // entry advertisement pays it once.
    std::string Run(const MatchSimulator::Options& o, bool rulesOnly) {
        SaveData::Reset();
        SaveData::State().Currency = {60, 3};
        std::ostringstream trace;
        const auto summary = rulesOnly ? RulesSimulator(o).Run(&trace) : MatchSimulator(o).Run(&trace);
        EXPECT_EQ(summary.Finished, o.Matches);
        return trace.str();
    }
};

TEST_P(RulesOnlySimulationTest, WritesTheEnginesTraceLineForLine) {
    const Setting& s = GetParam();
    MatchSimulator::Options o;
    // Two matches broken off: the second meets what the first left (a spent stock, a wallet).
    o.Matches = s.Interrupt > 0 ? 2 : 1;
    o.Seed = 17 + static_cast<uint64_t>(s.Players);
    o.Players = s.Players;
    o.Type = s.Type;
    o.Mode = s.Mode;
    o.Bots = s.Bots;
    o.SeatOne = s.SeatOne;
    o.Color = s.Color;
    // Timers run out often enough to be met in every match.
    o.TimeoutChance = 0.4;
    o.InterruptChance = s.Interrupt;
    ExpectSameTrace(Run(o, false), Run(o, true));
}

INSTANTIATE_TEST_SUITE_P(Settings, RulesOnlySimulationTest, ::testing::ValuesIn(EverySetting()),
                         [](const ::testing::TestParamInfo<Setting>& info) {
                             std::string name = NameOf(info.param);
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

}  // namespace
}  // namespace Kestrune::TestSupport
