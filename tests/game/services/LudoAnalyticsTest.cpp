/*
 * Logs events through LudoAnalytics and reads them back from analytics.jsonl, where each event is
 * one JSON line with a time, a name and a list of typed parameters. The tests look at that file
 * rather than at return values, so they cover the whole way from the call to the disk, including
 * calls from several threads and a folder that cannot be written. Collection and the data folder
 * are static settings, so a test that changes them must restore them before it expects events
 * again.
 */
#include "game/services/LudoAnalytics.h"

#include <gtest/gtest.h>

#include <climits>
#include <regex>
#include <set>
#include <thread>

#include "TempDataDir.h"

namespace Kestrune {
namespace {

using TestSupport::TempDataDir;

class LudoAnalyticsTest : public ::testing::Test {
protected:
    // Restored here as well, so a test that ends early with collection off does not silence the
    // ones after it.
    void TearDown() override { Platform::AnalyticsSink::SetCollectionEnabled(true); }
    std::vector<nlohmann::ordered_json> Events() const { return m_Dir.ReadJsonLines("analytics.jsonl"); }
    TempDataDir m_Dir;
};

TEST_F(LudoAnalyticsTest, EventsLandInOrderWithTheirParameterTypes) {
    LudoAnalytics::LogEvent(LudoAnalytics::EventGameStart, {{"player_count", "Four"},
                                                            {"game_type", "WithBot"},
                                                            {"game_mode", "Battle"},
                                                            {"player_color", "Red"}});
    LudoAnalytics::LogEvent(LudoAnalytics::EventPurchaseBomb, {{"coins", 120}, {"cost", 50}});
    LudoAnalytics::LogEvent(LudoAnalytics::EventGameEnd);
    // The bomb count is turned into text before the call and must come back as the string "3",
    // unlike the coins above, which stay a number.
    LudoAnalytics::LogEvent(LudoAnalytics::EventClickBombsButton,
                            {{"player_id", "One"}, {"bomb_count", std::to_string(3)}});
    // The smallest 64-bit value shows that integers are not narrowed on the way: it would not fit
    // into 32 bits.
    LudoAnalytics::LogEvent(LudoAnalytics::EventManualRoll, {{"roll_index", std::int64_t{LLONG_MIN}}});

    const auto events = Events();
    ASSERT_EQ(events.size(), 5u);
    const nlohmann::ordered_json expected = nlohmann::ordered_json::parse(R"([
        {"name": "game_start", "parameters": [
            {"name": "player_count", "type": "string", "value": "Four"},
            {"name": "game_type", "type": "string", "value": "WithBot"},
            {"name": "game_mode", "type": "string", "value": "Battle"},
            {"name": "player_color", "type": "string", "value": "Red"}]},
        {"name": "purchase_bomb", "parameters": [
            {"name": "coins", "type": "integer", "value": 120},
            {"name": "cost", "type": "integer", "value": 50}]},
        {"name": "game_end", "parameters": []},
        {"name": "click_bombs_button", "parameters": [
            {"name": "player_id", "type": "string", "value": "One"},
            {"name": "bomb_count", "type": "string", "value": "3"}]},
        {"name": "manual_roll", "parameters": [
            {"name": "roll_index", "type": "integer", "value": -9223372036854775808}]}
    ])");
    const std::regex isoTime(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    std::string previousTime;
    for (size_t i = 0; i < events.size(); ++i) {
        // A copy, because the time differs on every run and has to be removed before the event can
        // be compared as a whole.
        auto event = events[i];
        ASSERT_TRUE(event.contains("time")) << event.dump();
        const std::string time = event["time"];
        EXPECT_TRUE(std::regex_match(time, isoTime)) << time;
        // Times of this fixed width sort as text in the order they happened. Equal ones are
        // allowed, as two events can fall into the same millisecond, and the empty start value
        // sorts before any time.
        EXPECT_LE(previousTime, time);
        previousTime = time;
        event.erase("time");
        EXPECT_EQ(event, expected[i]);
        // A text that looks like a number stays a text and vice versa.
        for (const auto& p : event["parameters"])
            EXPECT_EQ(p["type"] == "integer", p["value"].is_number_integer()) << p.dump();
    }
}

TEST_F(LudoAnalyticsTest, EveryEventReachesTheLogUnderADistinctNameTheServiceTakes) {
    // The analytics service drops an event whose name is longer than 40 characters, holds more than
    // letters, digits and underscores, starts with no letter or takes one of its own prefixes; two
    // events of one name would be counted as one.
    const std::regex serviceName("[A-Za-z][A-Za-z0-9_]{0,39}");
    // regex_match has to cover the whole name, so the trailing .* is what turns this into a test
    // of the prefix.
    const std::regex reservedPrefix("(firebase_|google_|ga_).*");
    for (const char* event : LudoAnalytics::AllEvents) LudoAnalytics::LogEvent(event);
    const auto events = Events();
    // Stops here on a mismatch, since the loop pairs events[i] with AllEvents[i].
    ASSERT_EQ(events.size(), LudoAnalytics::AllEvents.size());
    std::set<std::string> seen;
    for (size_t i = 0; i < events.size(); ++i) {
        const std::string name = events[i]["name"];
        EXPECT_EQ(name, LudoAnalytics::AllEvents[i]);
        EXPECT_TRUE(std::regex_match(name, serviceName)) << name;
        EXPECT_FALSE(std::regex_match(name, reservedPrefix)) << name;
        // insert reports false in second when the name is already in the set, which gives away the
        // duplicate.
        EXPECT_TRUE(seen.insert(name).second) << name << " names two events";
        // An event without parameters still carries the key, with an empty array rather than null.
        EXPECT_EQ(events[i]["parameters"], nlohmann::ordered_json::array()) << name;
    }
}

TEST_F(LudoAnalyticsTest, AwkwardTextsKeepTheirLine) {
    // A player name is whatever was typed: quotes, line breaks, non-Latin text, broken UTF-8.
    LudoAnalytics::LogEvent(LudoAnalytics::EventClickProfileNameSave, {{"name", "Ana \"Ü\"\nłódź 🎲"}});
    // The bytes ff and fe never occur in valid UTF-8, and the JSON library throws on them by
    // default when it writes text, so they must be replaced before or during writing.
    LudoAnalytics::LogEvent(LudoAnalytics::EventClickProfileNameSave, {{"name", std::string("bad \xff\xfe end")}});
    LudoAnalytics::LogEvent(LudoAnalytics::EventClickProfileNameSave, {{"name", ""}});
    const auto events = Events();
    // Three lines for three events: the line break inside the first name has to be escaped, or it
    // would split its line in two.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["parameters"][0]["value"], "Ana \"Ü\"\nłódź 🎲");
    const std::string repaired = events[1]["parameters"][0]["value"];
    // Only the text around the broken bytes is checked; what stands in for them is left open.
    EXPECT_EQ(repaired.rfind("bad ", 0), 0u);
    EXPECT_NE(repaired.find(" end"), std::string::npos);
    EXPECT_EQ(events[2]["parameters"][0]["value"], "");
}

TEST_F(LudoAnalyticsTest, EventsFromSeveralThreadsStayWholeLines) {
    // Firebase's start-up continuation logs from a worker thread while the game logs too.
    constexpr int Threads = 4, PerThread = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t)
        workers.emplace_back([t] {
            for (int i = 0; i < PerThread; ++i)
                LudoAnalytics::LogEvent(LudoAnalytics::EventManualRoll, {{"thread", t}, {"roll_index", i}});
        });
    // All threads must be finished before the file is read, or some of the 4 * 200 = 800 lines
    // could still be on their way.
    for (auto& w : workers) w.join();
    const auto events = Events();  // throws on a torn line
    ASSERT_EQ(events.size(), size_t{Threads * PerThread});
    // Holds the roll index expected next for each thread. Lines of different threads may mix
    // freely, but thread 2, say, must still show 0, 1, 2 and so on.
    std::vector<int> next(Threads, 0);
    for (const auto& e : events) {
        const int t = e["parameters"][0]["value"];
        EXPECT_EQ(e["parameters"][1]["value"], next[t]++);  // each thread's events stay in order
    }
}

TEST_F(LudoAnalyticsTest, DisabledCollectionDropsEvents) {
    Platform::AnalyticsSink::SetCollectionEnabled(false);
    LudoAnalytics::LogEvent(LudoAnalytics::EventClickShop);
    Platform::AnalyticsSink::SetCollectionEnabled(true);
    LudoAnalytics::LogEvent(LudoAnalytics::EventClickHome);
    const auto events = Events();
    // The shop click is gone for good: switching collection on again does not bring back events
    // logged while it was off.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "click_home");
}

TEST_F(LudoAnalyticsTest, UnwritableDataFolderDoesNotReachTheCaller) {
    // The data folder path is a regular file, so nothing can be created inside it.
    const auto blocker = m_Dir.Path() / "not-a-folder";
    // The temporary stream is closed at the end of this statement, so the file exists before it is
    // set as the data folder.
    std::ofstream(blocker) << "x";
    Platform::DeviceInfo::SetDataDir(blocker);
    EXPECT_NO_THROW(LudoAnalytics::LogEvent(LudoAnalytics::EventGameWin));
    Platform::DeviceInfo::SetDataDir(m_Dir.Path());
    LudoAnalytics::LogEvent(LudoAnalytics::EventGameWin);
    // Only the second event is there. The first is lost without an exception, and the failure does
    // not stop later events once the folder is usable.
    EXPECT_EQ(Events().size(), 1u);
}

}  // namespace
}  // namespace Kestrune
