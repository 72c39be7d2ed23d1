#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "../match/TraceRules.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/flow/ProcessReset.h"
#include "game/persistence/SaveData.h"
#include "game/sim/MatchSimulator.h"

namespace Kestrune {
namespace {

using Enums::BotLevel;
using Enums::GameMode;
using Enums::GameType;
using Enums::PlayersCount;

// Matches of every level, seat One played by a bot or by the simulated person, keep the rules of
// play, and their trace's start line says who played.
TEST(SimulatedBotLevels, MatchesOfEveryLevelKeepTheRulesAndTheTraceSaysWhoPlayed) {
    struct Case {
        PlayersCount players;
        GameMode mode;
        BotLevel bots;
        std::optional<BotLevel> seatOne;
        uint64_t seed;
        const char* botsName;
        const char* seatOneName;
    };
    const Case cases[] = {
        {PlayersCount::Four, GameMode::Classic, BotLevel::Hard, BotLevel::Hard, 71, "hard", "hard"},
        {PlayersCount::Two, GameMode::Battle, BotLevel::Normal, BotLevel::Hard, 72, "normal", "hard"},
        {PlayersCount::Three, GameMode::Battle, BotLevel::Hard, std::nullopt, 73, "hard", "person"},
        {PlayersCount::Four, GameMode::Battle, BotLevel::Easy, BotLevel::Normal, 74, "easy", "normal"},
    };
    Engine::PreferenceStore memory;
    Engine::PreferenceStore::SetCurrent(&memory);
    DataPersistence::SaveData::LoadLocal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        MatchSimulator::Options o;
        o.Players = c.players;
        o.Mode = c.mode;
        o.Bots = c.bots;
        o.SeatOne = c.seatOne;
        o.Seed = c.seed;
        o.MaxGameSeconds = 3 * 3600;
        std::ostringstream trace;
        const auto summary = MatchSimulator(o).Run(&trace);
        EXPECT_EQ(summary.Finished, 1);
        EXPECT_EQ(TestSupport::CheckTraceRules(trace.str(), GameType::WithBot), 1);
        const auto start = nlohmann::json::parse(trace.str().substr(0, trace.str().find('\n')));
        EXPECT_EQ(start["bots"], c.botsName);
        EXPECT_EQ(start["seat_one"], c.seatOneName);
        // A bot in seat One never lets a person's timer run out.
        if (c.seatOne) {
            EXPECT_EQ(summary.Timeouts, 0);
        }
    }
    Engine::PreferenceStore::SetCurrent(nullptr);
    ResetProcessState();
}

}  // namespace
}  // namespace Kestrune
