// The cost of settling one match against bots on the server: its move log read, replayed on the
// rules core, checked against the match's seeds, and paid with its statistics in one write
// transaction (SQLite, synced to disk as the server runs by default). Beside it, its floors in
// the same run: the replay alone, and a write transaction of the same rows' size with no replay
// (the balance and one statistic changed).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "rules/MatchReplay.h"
#include "server/PlayerStore.h"
#include "server/SqliteDatabase.h"
#include "server/TitleData.h"
#include "server/economy/Economy.h"
#include "tests/server/EconomyLogs.h"

namespace {

using namespace Kestrune::Server;

class BenchLedger {
public:
    BenchLedger()
        : m_Title(TitleData::LoadFile(TitleData::DefaultFile())), m_Players(m_Title), m_Economy(m_Players, m_Settings) {
        std::random_device random;
        m_Dir = std::filesystem::temp_directory_path() / ("kestrune-bench-settle-" + std::to_string(random()));
        std::filesystem::create_directories(m_Dir);
        m_Database = std::make_unique<SqliteDatabase>((m_Dir / "backend.sqlite").string());
        m_Database->Write([this](SqlConnection& db) { m_Player = m_Players.Create(db, "android", "bench", 0); });
    }
    ~BenchLedger() {
        m_Database.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_Dir, ignored);
    }

    Economy::Started Start() {
        Economy::Started started;
        m_Database->Write([&](SqlConnection& db) {
            started = m_Economy.Start(db, m_Player, Tests::EconomyLogs::AgainstBots(), std::nullopt, 0);
        });
        return started;
    }
    void Settle(const std::string& matchId, const std::string& log) {
        m_Database->Write([&](SqlConnection& db) { benchmark::DoNotOptimize(m_Economy.Settle(db, m_Player, matchId, log, 0)); });
    }
    void WriteSameRows() {
        m_Database->Write([&](SqlConnection& db) {
            m_Players.ChangeBalance(db, m_Player, "CN", 1);
            m_Players.UpdateStatistics(db, m_Player, {{"TotalGames", ++m_Games}});
        });
    }

private:
    TitleData m_Title;
    PlayerStore m_Players;
    EconomySettings m_Settings;
    Economy m_Economy;
    std::filesystem::path m_Dir;
    std::unique_ptr<SqliteDatabase> m_Database;
    std::string m_Player;
    int64_t m_Games = 0;
};

BenchLedger& Ledger() {
    static BenchLedger ledger;
    return ledger;
}

Kestrune::Rules::MoveLog LogFor(const Economy::Started& started) {
    return Tests::EconomyLogs::Play(Tests::EconomyLogs::AgainstBots(), started.DieSeed);
}

void BM_Settlement(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const Economy::Started started = Ledger().Start();
        const std::string log = LogFor(started).Write();
        state.ResumeTiming();
        Ledger().Settle(started.MatchId, log);
    }
}

void BM_FloorReplayOnly(benchmark::State& state) {
    const Kestrune::Rules::MoveLog log = LogFor(Ledger().Start());
    const std::string text = log.Write();
    for (auto _ : state) benchmark::DoNotOptimize(Kestrune::Rules::MatchReplay::Play(Kestrune::Rules::MoveLog::Read(text)));
}

void BM_FloorWriteTransaction(benchmark::State& state) {
    for (auto _ : state) Ledger().WriteSameRows();
}

}  // namespace

BENCHMARK(BM_Settlement)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FloorReplayOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorWriteTransaction)->Unit(benchmark::kMicrosecond)->UseRealTime();
