#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "game/flow/ProcessReset.h"
#include "game/persistence/SaveData.h"
#include "game/sim/MatchSimulator.h"

namespace Kestrune {
namespace {

using Enums::GameMode;
using Enums::GameType;
using Enums::PlayerId;
using Enums::PlayersCount;

// The counts a trace implies: the roll after a turn with a forced six is the turn rule's six,
// every other roll the die's own face.
std::array<DiceFaceCounts, 4> CountsFromTrace(const std::string& trace) {
    std::array<DiceFaceCounts, 4> counts{};
    std::istringstream in(trace);
    bool forcedPending = false;
    for (std::string line; std::getline(in, line);) {
        const auto e = nlohmann::json::parse(line);
        if (e["e"] == "turn") forcedPending = e["forced_six"];
        if (e["e"] != "roll") continue;
        int index = 0;
        for (int s = 0; s < 4; ++s)
            if (Enums::ToString(static_cast<PlayerId>(s)) == e["seat"].get<std::string>()) index = s;
        const int value = e["value"];
        if (forcedPending) {
            EXPECT_EQ(value, 6) << line;
            counts[static_cast<size_t>(index)].Add(value, DiceRollKind::ForcedSix);
        } else {
            counts[static_cast<size_t>(index)].Add(value, DiceRollKind::Random);
        }
        forcedPending = false;
    }
    return counts;
}

// What a simulated match counted of its dice is what its trace shows, seat by seat.
TEST(SimulatedDiceCounts, TheCountsOfAMatchEqualItsTrace) {
    struct Case {
        PlayersCount players;
        GameType type;
        GameMode mode;
        uint64_t seed;
    };
    const Case cases[] = {{PlayersCount::Four, GameType::WithBot, GameMode::Classic, 61},
                          {PlayersCount::Two, GameType::Local, GameMode::Battle, 62}};
    Engine::PreferenceStore memory;
    Engine::PreferenceStore::SetCurrent(&memory);
    DataPersistence::SaveData::LoadLocal();
    DiceFaceCounts seatOne;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        MatchSimulator::Options o;
        o.Players = c.players;
        o.Type = c.type;
        o.Mode = c.mode;
        o.Seed = c.seed;
        std::ostringstream trace;
        const auto result = MatchSimulator(o).RunMatch(0, &trace);
        ASSERT_TRUE(result.Finished);
        const auto expected = CountsFromTrace(trace.str());
        int rolls = 0;
        for (int s = 0; s < 4; ++s) {
            SCOPED_TRACE(s);
            EXPECT_EQ(result.DiceCounts[static_cast<size_t>(s)], expected[static_cast<size_t>(s)]);
            rolls += result.DiceCounts[static_cast<size_t>(s)].Total();
        }
        EXPECT_EQ(rolls, result.Rolls);
        seatOne.Add(result.DiceCounts[0]);
        // Against bots seat One's first roll is forced; pass-and-play forces none at the start.
        if (c.type == GameType::WithBot) {
            EXPECT_GE(result.DiceCounts[0].ForcedSixes, 1);
        }
    }
    // The player's lifetime counts took seat One's rolls of both matches.
    EXPECT_EQ(DataPersistence::SaveData::State().DiceRolls, seatOne);
    Engine::PreferenceStore::SetCurrent(nullptr);
    ResetProcessState();
}

}  // namespace
}  // namespace Kestrune
