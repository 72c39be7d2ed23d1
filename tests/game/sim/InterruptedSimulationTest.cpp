// Matches of the real Game scene ended abruptly many times each and resumed from their stored
// snapshot in a new engine, as the game goes on after being killed: every match finishes, its
// trace keeps the rules across each break, and it plays out exactly as the same seed does
// without a break (winner, every event, the wallet after it).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "../match/TraceRules.h"
#include "SettledTrace.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/persistence/DataFolder.h"
#include "game/persistence/MatchSnapshotStore.h"
#include "game/persistence/SaveData.h"
#include "game/sim/MatchSimulator.h"
#include "platform/AnalyticsSink.h"

namespace Kestrune {
namespace {

namespace fs = std::filesystem;
using DataPersistence::SaveData;
using Enums::GameMode;
using Enums::GameType;
using Enums::PlayersCount;
using TestSupport::CheckTraceRules;
using TestSupport::SettleTrace;

struct SimulatedRun {
    MatchSimulator::Summary Summary;
    std::string Trace;
};

// Each run starts from a fresh save record: in a memory store, or in the store files of a data
// folder of its own, reopened from disk at every break as a new process would.
class SimulationStores {
public:
    explicit SimulationStores(bool onDisk) {
        Platform::AnalyticsSink::SetCollectionEnabled(false);
        if (onDisk) {
            std::random_device rd;
            m_Dir = fs::temp_directory_path() / ("kestrune-interrupt-" + std::to_string(rd()));
            m_Stores = DataPersistence::DataFolder::OpenStores(m_Dir);
            SaveData::LoadOnStartup();
        } else {
            Engine::PreferenceStore::SetCurrent(&m_Memory);
            SaveData::LoadLocal();
        }
    }
    ~SimulationStores() {
        if (m_Dir.empty()) Engine::PreferenceStore::SetCurrent(nullptr);
        m_Stores = {};
        std::error_code ec;
        if (!m_Dir.empty()) fs::remove_all(m_Dir, ec);
        Platform::AnalyticsSink::SetCollectionEnabled(true);
    }
    std::function<void()> Restart() {
        if (m_Dir.empty()) return [] { SaveData::LoadLocal(); };
        return [this] {
            m_Stores = {};
            m_Stores = DataPersistence::DataFolder::OpenStores(m_Dir);
            SaveData::LoadOnStartup();
        };
    }

private:
    fs::path m_Dir;
    Engine::PreferenceStore m_Memory;
    DataPersistence::DataFolder::Stores m_Stores;
};

SimulatedRun Play(MatchSimulator::Options options, bool onDisk) {
    SimulationStores stores(onDisk);
    options.Restart = stores.Restart();
    std::ostringstream trace;
    SimulatedRun run;
    run.Summary = MatchSimulator(options).Run(&trace);
    run.Trace = trace.str();
    return run;
}

struct Setting {
    PlayersCount Players;
    GameType Type;
    GameMode Mode;
    uint64_t Seed;
    bool OnDisk;
};

std::string Describe(const Setting& s) {
    return std::string(Enums::ToString(s.Type)) + std::string(Enums::ToString(s.Mode)) +
           std::to_string(static_cast<int>(s.Players)) + (s.OnDisk ? "OnDisk" : "");
}
std::string SettingName(const testing::TestParamInfo<Setting>& info) { return Describe(info.param); }
void PrintTo(const Setting& s, std::ostream* out) { *out << Describe(s) << " seed " << s.Seed; }

class InterruptedSimulationTest : public testing::TestWithParam<Setting> {};

TEST_P(InterruptedSimulationTest, ResumedMatchesPlayOutAsUnbrokenOnes) {
    const Setting& s = GetParam();
    constexpr int Matches = 2;
    MatchSimulator::Options o;
    o.Matches = Matches;
    o.Seed = s.Seed;
    o.Players = s.Players;
    o.Type = s.Type;
    o.Mode = s.Mode;
    const SimulatedRun plain = Play(o, s.OnDisk);
    o.InterruptChance = 0.12;
    const SimulatedRun broken = Play(o, s.OnDisk);

    ASSERT_EQ(plain.Summary.Finished, Matches);
    EXPECT_EQ(broken.Summary.Finished, Matches);
    EXPECT_EQ(broken.Summary.Stuck, 0);
    EXPECT_EQ(broken.Summary.MatchesInterrupted, Matches);
    EXPECT_GE(broken.Summary.Interruptions, 3 * Matches) << "several breaks in each match";
    EXPECT_EQ(broken.Summary.Resumes, broken.Summary.Interruptions);
    EXPECT_EQ(CheckTraceRules(broken.Trace, s.Type), Matches);
    EXPECT_EQ(broken.Summary.Wins, plain.Summary.Wins);
    EXPECT_EQ(broken.Summary.Coins, plain.Summary.Coins);

    const auto unbroken = SettleTrace(plain.Trace);
    const auto resumed = SettleTrace(broken.Trace);
    ASSERT_EQ(resumed.size(), unbroken.size());
    int resumeLines = 0;
    for (const auto& [index, match] : unbroken) {
        const auto& other = resumed.at(index);
        resumeLines += other.Resumes;
        EXPECT_EQ(other.Winner, match.Winner) << "match " << index;
        // The first line that differs says what the resume lost.
        size_t i = 0;
        while (i < match.Lines.size() && i < other.Lines.size() && match.Lines[i] == other.Lines[i]) ++i;
        if (i < match.Lines.size() || i < other.Lines.size())
            ADD_FAILURE() << "match " << index << " goes another way after " << i << " events:\n  unbroken: "
                          << (i < match.Lines.size() ? match.Lines[i] : "(end)")
                          << "\n  resumed:  " << (i < other.Lines.size() ? other.Lines[i] : "(end)");
    }
    EXPECT_EQ(resumeLines, broken.Summary.Resumes);
}

INSTANTIATE_TEST_SUITE_P(Settings, InterruptedSimulationTest,
                         testing::Values(Setting{PlayersCount::Two, GameType::WithBot, GameMode::Classic, 31, false},
                                         Setting{PlayersCount::Three, GameType::WithBot, GameMode::Classic, 32, false},
                                         Setting{PlayersCount::Four, GameType::WithBot, GameMode::Classic, 33, true},
                                         Setting{PlayersCount::Two, GameType::WithBot, GameMode::Battle, 34, true},
                                         Setting{PlayersCount::Three, GameType::WithBot, GameMode::Battle, 35, false},
                                         Setting{PlayersCount::Four, GameType::WithBot, GameMode::Battle, 36, false},
                                         Setting{PlayersCount::Two, GameType::Local, GameMode::Classic, 37, false},
                                         Setting{PlayersCount::Three, GameType::Local, GameMode::Classic, 38, false},
                                         Setting{PlayersCount::Four, GameType::Local, GameMode::Classic, 39, false},
                                         Setting{PlayersCount::Two, GameType::Local, GameMode::Battle, 40, false},
                                         Setting{PlayersCount::Three, GameType::Local, GameMode::Battle, 41, true},
                                         Setting{PlayersCount::Four, GameType::Local, GameMode::Battle, 42, false}),
                         SettingName);

// A break that finds no readable snapshot cannot go on: the match counts as stuck, and the text
// that did not read is kept aside as the game keeps it.
TEST(InterruptedSimulationLossTest, ABreakWithAnUnreadableSnapshotLeavesTheMatchStuck) {
    SimulationStores stores(false);
    MatchSimulator::Options o;
    o.Matches = 1;
    o.Seed = 3;
    o.Players = PlayersCount::Two;
    o.InterruptChance = 1.0;
    o.Restart = [] {
        Engine::PreferenceStore::Current().SetString(DataPersistence::MatchSnapshotStore::Key(), "{\"Version\":1,");
    };
    const auto summary = MatchSimulator(o).Run();
    EXPECT_EQ(summary.Finished, 0);
    EXPECT_EQ(summary.Stuck, 1);
    EXPECT_EQ(summary.Interruptions, 1);
    EXPECT_EQ(summary.Resumes, 0);
    EXPECT_FALSE(DataPersistence::MatchSnapshotStore::Has());
    ASSERT_TRUE(DataPersistence::MatchSnapshotStore::LastBackupKey().has_value());
    EXPECT_EQ(Engine::PreferenceStore::Current().GetString(*DataPersistence::MatchSnapshotStore::LastBackupKey()),
              "{\"Version\":1,");
}

// The rules follow a trace across a resume: the layout must be the one of the last turn given,
// and the turn the break cut off is played again.
TEST(InterruptedSimulationLossTest, TheRulesCatchAResumeThatMovedAPiece) {
    // The turn the break cuts off, written before it and again after the resume.
    const std::string cutOff = R"({"e":"turn","seat":"One","forced_six":false})"
                               "\n"
                               R"({"e":"roll","seat":"One","value":4})"
                               "\n"
                               R"({"e":"move","seat":"One","piece":2,"from":1,"to":5,"cell":142})"
                               "\n";
    const std::string head =
        R"({"e":"start","match":0,"type":"Local","seats":[["One","Blue"],["Three","Green"]]})"
        "\n"
        R"({"e":"turn","seat":"One","forced_six":false})"
        "\n"
        R"({"e":"roll","seat":"One","value":6})"
        "\n"
        R"({"e":"move","seat":"One","piece":2,"from":0,"to":1,"cell":202})"
        "\n" +
        cutOff;
    const std::string good = R"({"e":"resume","pieces":{"One":[0,0,1,0],"Three":[0,0,0,0]}})"
                             "\n";
    const std::string moved = R"({"e":"resume","pieces":{"One":[0,0,5,0],"Three":[0,0,0,0]}})"
                              "\n";
    // Laid out as at the last turn, the cut-off move is played again from where it began.
    CheckTraceRules(head + good + cutOff, GameType::Local);
    EXPECT_NONFATAL_FAILURE(CheckTraceRules(head + moved + cutOff, GameType::Local), "resumed elsewhere");
    // Without a turn before it (a trace that begins with the resumed match) the layout is taken.
    EXPECT_NONFATAL_FAILURE(CheckTraceRules(moved + cutOff, GameType::Local), "from");
    CheckTraceRules(good + cutOff, GameType::Local);
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The check of a large run made with the tool (not run by default): KESTRUNE_SIM_TRACES names a
// folder of trace pairs "plain-NAME.jsonl" (kestrune-sim) and "interrupted-NAME.jsonl" (the same
// with --interrupt). Prints for each pair how many interrupted matches finished, kept the rules
// and ended as the unbroken run of their seed did.
TEST(InterruptedSimulationFiguresTest, DISABLED_TraceFilesOfTheTool) {
    const char* folder = std::getenv("KESTRUNE_SIM_TRACES");
    if (!folder) GTEST_SKIP() << "KESTRUNE_SIM_TRACES names no folder";
    std::printf("%-24s %8s %8s %8s %8s %12s %12s %12s\n", "setting", "matches", "finished", "rules", "resumes",
                "same winner", "same events", "arms cut off");
    std::fflush(stdout);
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("interrupted-", 0) != 0 || entry.path().extension() != ".jsonl") continue;
        const std::string setting = name.substr(12, name.size() - 12 - 6);
        const auto plain = SettleTrace(ReadAll(entry.path().parent_path() / ("plain-" + setting + ".jsonl")));
        const auto broken = SettleTrace(ReadAll(entry.path()));
        int finished = 0, rules = 0, resumes = 0, sameWinner = 0, sameEvents = 0, armsCutOff = 0;
        for (const auto& [index, match] : broken) {
            const auto type = match.Raw.find("\"type\":\"Local\"") != std::string::npos ? GameType::Local : GameType::WithBot;
            testing::TestPartResultArray failures;
            int ends = 0;
            {
                testing::ScopedFakeTestPartResultReporter quiet(
                    testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
                ends = CheckTraceRules(match.Raw, type);
            }
            finished += ends == 1;
            rules += ends == 1 && failures.size() == 0;
            resumes += match.Resumes;
            armsCutOff += match.ArmsCutOff;
            const auto other = plain.find(index);
            if (other == plain.end()) continue;
            sameWinner += !match.Winner.empty() && match.Winner == other->second.Winner;
            // The wallet line carries the earlier matches of the run: a match that went another
            // way before would make every later one differ.
            const auto events = [](const std::vector<std::string>& lines) {
                std::vector<std::string> out;
                for (const std::string& line : lines)
                    if (line.find("{\"e\":\"wallet\"") != 0) out.push_back(line);
                return out;
            };
            sameEvents += events(match.Lines) == events(other->second.Lines);
        }
        std::printf("%-24s %8zu %8d %8d %8d %12d %12d %12d\n", setting.c_str(), broken.size(), finished, rules, resumes,
                    sameWinner, sameEvents, armsCutOff);
        EXPECT_EQ(finished, static_cast<int>(broken.size())) << setting;
        EXPECT_EQ(rules, finished) << setting;
    }
}

}  // namespace
}  // namespace Kestrune
