// Values outside what the game allows (coins and gems 0..999999, XP 0..99, the bomb stock
// 0..99, a design 0..1, statistics, dice counts and prices not negative): an import refuses them naming the
// field; a stored record that holds one loads with it brought into range, reported once.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "SaveToolFixture.h"
#include "game/common/Constants.h"
#include "game/persistence/StoredRecord.h"
#include "game/persistence/TextEncryptor.h"

namespace Kestrune::DataPersistence {
namespace {

using Kestrune::Test::ChildResult;
using RecordRangeTest = SaveToolTest;

// One field pushed out of its range. The same case drives the import test, which expects a
// refusal, and the load test, which expects Loaded in place of Stored.
struct OutOfRangeCase {
    const char* Field;  // as the refusal and the report name it
    // Returns a reference, so one accessor both plants the bad value in a new state and reads back
    // what loading left there.
    std::function<int&(GameState&)> Value;
    int Stored;
    int Loaded;  // what loading makes of it
};

// Looks the item up by class, while the cases name it by position, so the bomb has to stay first
// and the board second in a new state's list. The reference points into s.Inventory and holds only
// while that list is not changed. A class that is not there throws, which fails the test.
Inventory::InventoryItem& ItemOfClass(GameState& s, const char* itemClass) {
    for (auto& item : s.Inventory)
        if (item.Class == itemClass) return item;
    throw std::logic_error("no such item in a new state");
}

// Some limits are crossed by just one (1000000 coins load as 999999, XP 100 as 99), others by far,
// as with INT_MIN. The first case must remain Currency.Coins at -5, because the show test takes
// front() and looks for that text.
std::vector<OutOfRangeCase> OutOfRangeCases() {
    return {
        {"Currency.Coins", [](GameState& s) -> int& { return s.Currency.Coins; }, -5, 0},
        {"Currency.Coins", [](GameState& s) -> int& { return s.Currency.Coins; }, 1000000, 999999},
        {"Currency.Gems", [](GameState& s) -> int& { return s.Currency.Gems; }, 2000000000, 999999},
        {"Currency.Gems", [](GameState& s) -> int& { return s.Currency.Gems; }, INT_MIN, 0},
        {"Player.XP", [](GameState& s) -> int& { return s.Player.XP; }, -100, 0},
        {"Player.XP", [](GameState& s) -> int& { return s.Player.XP; }, 100, 99},
        {"Player.TotalGames", [](GameState& s) -> int& { return s.Player.TotalGames; }, -1, 0},
        {"Player.TotalEarnings", [](GameState& s) -> int& { return s.Player.TotalEarnings; }, -250, 0},
        {"Player.WinStreak", [](GameState& s) -> int& { return s.Player.WinStreak; }, -3, 0},
        {"Player.Player4Wins", [](GameState& s) -> int& { return s.Player.Player4Wins; }, -7, 0},
        {"Inventory[0].Count",
         [](GameState& s) -> int& { return ItemOfClass(s, Constants::ItemClassBomb).Count; }, 100, 99},
        {"Inventory[0].Count",
         [](GameState& s) -> int& { return ItemOfClass(s, Constants::ItemClassBomb).Count; }, -1, 0},
        {"Inventory[0].Cost",
         [](GameState& s) -> int& { return ItemOfClass(s, Constants::ItemClassBomb).Cost; }, -50, 0},
        {"Inventory[1].Count",
         [](GameState& s) -> int& { return ItemOfClass(s, Constants::ItemClassBoard).Count; }, 2, 1},
        {"DiceRolls.Random[2]", [](GameState& s) -> int& { return s.DiceRolls.Random[2]; }, -4, 0},
        {"DiceRolls.ForcedSixes", [](GameState& s) -> int& { return s.DiceRolls.ForcedSixes; }, -1, 0},
        {"DiceRolls.Chosen[5]", [](GameState& s) -> int& { return s.DiceRolls.Chosen[5]; }, INT_MIN, 0},
    };
}

// Everything but the one field keeps its default, so a refusal or a report can only be about that
// field. The tests rely on Write putting the number out as it is, without clamping it.
std::string Spoiled(const OutOfRangeCase& c) {
    GameState state;
    c.Value(state) = c.Stored;
    return GameStateJson::Write(state);
}

TEST_F(RecordRangeTest, ImportRefusesAValueOutsideWhatTheGameAllowsNamingTheField) {
    SaveSample(321);
    // Compared byte for byte after each refusal, which also catches a rewrite that would keep the
    // coins at 321.
    const std::string before = Kestrune::Test::ReadWholeFile(PrefsFile());
    for (const OutOfRangeCase& c : OutOfRangeCases()) {
        SCOPED_TRACE(std::string(c.Field) + " = " + std::to_string(c.Stored));
        ChildResult r = Tool({"import", Write("edited.json", Spoiled(c)).string()});
        EXPECT_NE(r.ExitCode, 0);
        EXPECT_NE(r.Err.find("values the game does not allow"), std::string::npos) << r.Err;
        EXPECT_NE(r.Err.find(std::string(c.Field) + " is " + std::to_string(c.Stored)), std::string::npos) << r.Err;
        EXPECT_NE(r.Err.find("Nothing was changed"), std::string::npos) << r.Err;
        EXPECT_EQ(Kestrune::Test::ReadWholeFile(PrefsFile()), before);
    }
}

TEST_F(RecordRangeTest, ImportTakesValuesAtTheEdgesOfTheirRanges) {
    GameState edges;
    edges.Currency = CurrencyData(999999, 0);
    edges.Player.XP = 99;
    // The number of games has a lower limit only, so the largest int has to be accepted.
    edges.Player.TotalGames = INT_MAX;
    ItemOfClass(edges, Constants::ItemClassBomb).Count = 99;
    ItemOfClass(edges, Constants::ItemClassBoard).Count = 0;
    ChildResult r = Tool({"import", Write("edges.json", GameStateJson::Write(edges)).string()});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    // The tool wrote the file from its own process; opening the store again makes the load read
    // that file, not entries held in memory.
    Restart();
    SaveData::LoadLocal();
    EXPECT_EQ(SaveData::State(), edges);
}

TEST_F(RecordRangeTest, AStoredValueOutOfRangeLoadsInRangeAndIsReportedOnce) {
    for (const OutOfRangeCase& c : OutOfRangeCases()) {
        SCOPED_TRACE(std::string(c.Field) + " = " + std::to_string(c.Stored));
        // Loading writes the corrected record back, so each case first clears what the previous
        // one left.
        Store().DeleteAll();
        // Put straight into the store, since the tool's import would refuse this value.
        Store().SetString(SaveData::Key(), TextEncryptor::Encrypt(Spoiled(c)));
        ASSERT_TRUE(Store().Flush());
        Restart();
        // The cases share one data folder and its report file, so only the growth of the count
        // tells what this case added.
        const size_t reportsBefore = CrashReports().size();

        ASSERT_FALSE(SaveData::LoadOnStartup());  // nothing kept aside
        EXPECT_EQ(c.Value(SaveData::State()), c.Loaded);
        const auto reports = CrashReports();
        // Has to end the test on failure, because back() on an empty list is undefined.
        ASSERT_EQ(reports.size(), reportsBefore + 1);
        const std::string message = reports.back()["message"];
        EXPECT_NE(message.find(std::string(c.Field) + " is " + std::to_string(c.Stored)), std::string::npos) << message;

        // Written back in range: the next start loads the same and has nothing to report.
        Restart();
        ASSERT_FALSE(SaveData::LoadOnStartup());
        EXPECT_EQ(c.Value(SaveData::State()), c.Loaded);
        EXPECT_EQ(CrashReports().size(), reportsBefore + 1);
        // Shows that the stored numbers themselves are in range; an unchanged report count alone
        // would not prove that.
        EXPECT_TRUE(StoredRecord::Read(Store().GetString(SaveData::Key())).Clamped.empty());
    }
}

TEST_F(RecordRangeTest, ShowPrintsSuchARecordAndSaysWhatTheGameBringsIntoRange) {
    const OutOfRangeCase c = OutOfRangeCases().front();
    const std::string text = Spoiled(c);
    Store().SetString(SaveData::Key(), TextEncryptor::Encrypt(text));
    ASSERT_TRUE(Store().Flush());
    ChildResult shown = Tool({"show"});
    EXPECT_EQ(shown.ExitCode, 0) << shown.Err;  // the game loads it
    // Standard output carries the stored -5 unchanged, while the remarks go to standard error, so
    // the printed JSON can be used on its own.
    EXPECT_EQ(shown.Out, text + "\n");
    EXPECT_NE(shown.Err.find("brings values of this record into range"), std::string::npos) << shown.Err;
    EXPECT_NE(shown.Err.find("Currency.Coins is -5"), std::string::npos) << shown.Err;
}

}  // namespace
}  // namespace Kestrune::DataPersistence
