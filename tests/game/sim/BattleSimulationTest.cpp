/*
 * Plays seeded matches through the simulator and audits the JSON trace they write, one event per
 * line. The test feeds each line to a ledger that tracks bombs lying on cells, the last move of
 * each piece and who has armed. A start line begins a fresh ledger, so limits are counted per
 * match, and an end line adds that match's bombs to the totals. The checks depend on trace order:
 * a move has to come before the lay or explosion it causes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioService.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/persistence/SaveData.h"
#include "game/scenes/MatchDesigns.h"
#include "game/sim/MatchSimulator.h"
#include "platform/AnalyticsSink.h"

namespace Kestrune {
namespace {

using Enums::GameMode;
using Enums::GameType;
using Enums::PlayersCount;
using json = nlohmann::json;

// Gives the bomb squares of the active board, or an empty set when no board has the active id; the
// caller asserts that it is not empty.
std::set<int> BombCells() {
    for (const auto& b : MatchDesigns::Boards())
        if (b->Id == MatchDesigns::ActiveBoardId()) return {b->BombCells.begin(), b->BombCells.end()};
    return {};
}

// What one simulated match's trace says about its bombs, checked line by line.
struct BombLedger {
    // The squares a bomb may be laid on; the one field carried over from match to match.
    std::set<int> allowed;
    std::string type;
    std::map<int, int> lying;                       // bombs on each cell
    // Keyed by seat and piece, holding the whole move event so that later lay and explode lines
    // can be compared with it.
    std::map<std::pair<std::string, int>, json> lastMove;
    std::map<std::pair<std::string, int>, int> lays;
    std::map<std::string, int> personArms;
    std::set<std::string> botArmed;                 // bots whose next move was armed for
    int arms = 0, laid = 0, explosions = 0, ends = 0;

    // The ASSERT checks leave just this call, so the caller goes on with the next trace line.
    void Read(const json& e) {
        const std::string k = e["e"];
        if (k == "start") type = e["type"];
        if (k == "end") ++ends;
        if (k == "move") {
            const std::string seat = e["seat"];
            lastMove[{seat, e["piece"].get<int>()}] = e;
            // erase returns 1 only if the seat had armed, so the mark is used up by the seat's
            // next move and moves without an arm skip these checks.
            if (botArmed.erase(seat)) {
                const int cell = e["cell"];
                EXPECT_TRUE(allowed.count(cell)) << "a bot armed for a forbidden square: " << e;
                // Looks at the square as it was when the move was logged, before a lay from that
                // move raises the count.
                EXPECT_EQ(lying[cell], 0) << "a bot armed for a square holding a bomb: " << e;
            }
        }
        if (k == "arm") {
            ++arms;
            const std::string seat = e["seat"];
            // Against bots, seat One is the person and the rest are bots; in a Local match all
            // seats are people and fall under the limit of four.
            if (type == "WithBot" && seat != "One")
                botArmed.insert(seat);
            else
                EXPECT_LE(++personArms[seat], 4) << "a person spent more than the four bombs: " << e;
        }
        if (k == "lay") {
            ++laid;
            const auto key = std::make_pair(e["seat"].get<std::string>(), e["piece"].get<int>());
            // Counts per seat and piece within one match, so a second lay by the same piece gives
            // 2 and fails.
            EXPECT_EQ(++lays[key], 1) << "a piece laid twice: " << e;
            ++lying[e["cell"].get<int>()];
            auto mv = lastMove.find(key);
            ASSERT_NE(mv, lastMove.end()) << e;
            if (key.first == "One") {
                EXPECT_LT(mv->second["to"].get<int>(), 57) << "seat One laid as it finished";
            }
        }
        if (k == "explode") {
            ++explosions;
            const int cell = e["cell"];
            // Compares the count before lowering it: 1 passes and leaves 0, while 0 fails because
            // no bomb was there to go off.
            EXPECT_GT(lying[cell]--, 0) << "nothing was lying there: " << e;
            EXPECT_NE(e["owner"], e["victim"]) << "a bomb hurt its own seat: " << e;
            auto mv = lastMove.find({e["victim"].get<std::string>(), e["victim_piece"].get<int>()});
            ASSERT_NE(mv, lastMove.end()) << e;
            // The victim's latest move must have ended on the exploding square, so a piece cannot
            // be hit by a bomb it did not land on.
            EXPECT_EQ(mv->second["cell"], cell) << "the victim's move did not end there: " << e;
        }
    }
};

// A small sample of whole Battle matches of the real Game scene, each checked through its
// trace; Classic matches show no bomb at all. (The large runs are made with kestrune-sim.)
TEST(BattleSimulationTest, SampleMatchesEndAndTheirBombsAddUp) {
    Platform::AnalyticsSink::SetCollectionEnabled(false);
    Engine::PreferenceStore memory;
    // Made current before LoadLocal, so the save is loaded with this store in place rather than
    // one left from elsewhere.
    Engine::PreferenceStore::SetCurrent(&memory);
    DataPersistence::SaveData::LoadLocal();
    struct Case {
        GameType type;
        GameMode mode;
        PlayersCount players;
        int matches;
        uint64_t seed;
    };
    // Fixed seeds let a failing row be played again; the last two numbers are matches and seed.
    const Case cases[] = {
        {GameType::Local, GameMode::Battle, PlayersCount::Two, 2, 5},
        {GameType::WithBot, GameMode::Battle, PlayersCount::Two, 2, 6},
        {GameType::WithBot, GameMode::Battle, PlayersCount::Three, 1, 8},
        {GameType::Local, GameMode::Classic, PlayersCount::Two, 1, 9},
        {GameType::WithBot, GameMode::Classic, PlayersCount::Two, 1, 10},
    };
    int laid = 0, explosions = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Enums::ToString(c.type) << " " << Enums::ToString(c.mode) << " "
                                        << static_cast<int>(c.players));
        MatchSimulator::Options o;
        o.Matches = c.matches;
        o.Seed = c.seed;
        o.Type = c.type;
        o.Mode = c.mode;
        o.Players = c.players;
        std::stringstream trace;
        // All matches of a row write into this one stream, one after another.
        const auto summary = MatchSimulator(o).Run(&trace);
        EXPECT_EQ(summary.Finished, c.matches);
        EXPECT_EQ(summary.Stuck, 0);

        BombLedger ledger;
        ledger.allowed = BombCells();
        ASSERT_FALSE(ledger.allowed.empty());
        for (std::string line; std::getline(trace, line);) {
            const json e = json::parse(line);
            if (e["e"] == "start") {
                // Clears the counts of the previous match but keeps the allowed squares; Read then
                // takes the match type from this same line.
                const auto allowed = ledger.allowed;
                ledger = {};
                ledger.allowed = allowed;
            }
            ledger.Read(e);
            if (e["e"] == "end") {
                laid += ledger.laid;
                explosions += ledger.explosions;
                if (c.mode == GameMode::Classic) {
                    // None of these counts can be negative, so a sum of 0 means that each is 0.
                    EXPECT_EQ(ledger.arms + ledger.laid + ledger.explosions, 0);
                }
            }
        }
        // Works both ways: a Battle row must show some bomb activity in its summary and a Classic
        // row none.
        EXPECT_EQ(summary.Lays + summary.Arms + summary.Explosions > 0, c.mode == GameMode::Battle);
    }
    // Without bombs the ledger checks would pass having tested nothing, so the sample as a whole
    // must contain lays and explosions.
    EXPECT_GT(laid, 0);
    EXPECT_GT(explosions, 0);
    // The store is a local of this test, so the pointer to it is dropped before it goes out of
    // scope.
    Engine::PreferenceStore::SetCurrent(nullptr);
    Platform::AnalyticsSink::SetCollectionEnabled(true);
}

}  // namespace
}  // namespace Kestrune
