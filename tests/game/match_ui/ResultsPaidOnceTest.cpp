// A match against bots killed with SIGKILL at each point of its end, around every write it makes
// there, then started again on the same data folder: the fee is taken once and the reward paid
// exactly once, whether the match had to be resumed and finished again or was already paid.
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "../match/MatchFixture.h"
#include "../persistence/ChildProcess.h"
#include "../persistence/SaveStoreFixture.h"
#include "game/common/Constants.h"
#include "game/match/MatchResume.h"
#include "game/match_ui/GameResultsPopup.h"
#include "game/match_ui/GameStartHandler.h"
#include "game/persistence/MatchSnapshotStore.h"
#include "game/wallet/CoinsManager.h"

namespace Kestrune::TestSupport {
namespace {

using DataPersistence::MatchSnapshotStore;
using DataPersistence::SaveData;
using Enums::GameType;
using Enums::PlayerId;
using Enums::PlayersCount;
using Managers::CoinsManager;

// Set for the child run: the flush of the match's end to die after (0: before any), and the
// file to tell its data folder in.
constexpr const char* KillAtVar = "KESTRUNE_RESULTS_KILL_AT";
constexpr const char* DirFileVar = "KESTRUNE_RESULTS_DIR_FILE";
constexpr int StartCoins = 1000;

class ResultsPaidOnceTest : public MatchFixture {
protected:
    void BeforeLoad() override {
        MatchFixture::BeforeLoad();
        // Heard before the scene's own listeners: nothing of the end has run yet.
        m_EndSub = GamePlay::OnGameEnd.Subscribe([this](Player*) {
            m_Ending = true;
            if (m_KillAt == 0) ::raise(SIGKILL);
        });
    }
    // Seat One's last piece home with a 1, the others already there.
    void BringTheLastPieceHome() {
        Roll(PlayerId::One, 1);
        Tap(PieceOf(PlayerId::One, 3));
        Settle();
    }
    // The child: pays the fee, plays seat One to one move from winning, then makes that move
    // and is killed at the chosen point of the end.
    void PlayAndDie(int killAt) {
        m_KillAt = killAt;
        std::ofstream(std::getenv(DirFileVar)) << m_DataDir.string();
        SaveData::State().Currency.Coins = StartCoins;
        SaveData::SaveLocal();
        GameManager::SetGameType(GameType::WithBot);
        ASSERT_TRUE(GameStartHandler::PayEntryFee());
        Start(GameType::WithBot, PlayersCount::Two);
        for (int i = 0; i < 4; ++i) Place(PlayerId::One, i, DataPersistence::MatchSnapshot::PathLength - 1);
        for (int i = 0; i < 3; ++i) {
            Roll(PlayerId::One, 1);
            Tap(PieceOf(PlayerId::One, i));
            Settle();
        }
        Engine::PreferenceStore::Current().AfterFlush = [this] {
            if (m_Ending && ++m_Flushes == m_KillAt) ::raise(SIGKILL);
        };
        BringTheLastPieceHome();
        m_Runner->RunFor(2);
        std::_Exit(0);  // every write of the end made without dying
    }

    int m_KillAt = -1;
    int m_Flushes = 0;
    bool m_Ending = false;
    Engine::Subscription m_EndSub;
};

TEST_F(ResultsPaidOnceTest, AKillAtAnyPointOfTheEndPaysOnce) {
    if (const char* killAt = std::getenv(KillAtVar)) return PlayAndDie(std::atoi(killAt));

    const int paid = StartCoins - Constants::EntryFee + GameResultsPopup::RewardFor(1, 2);
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string filter = std::string("--gtest_filter=") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "." +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (int killAt = 0; killAt <= 3; ++killAt) {
        SCOPED_TRACE("killed at the end's write " + std::to_string(killAt));
        const std::filesystem::path scratch = m_DataDir / ("kill-" + std::to_string(killAt));
        std::filesystem::create_directories(scratch);
        Kestrune::Test::ChildResult child;
        {
            Kestrune::Test::ScopedEnv at(KillAtVar, std::to_string(killAt));
            Kestrune::Test::ScopedEnv file(DirFileVar, (scratch / "dir").string());
            child = Kestrune::Test::RunChild({self.string(), filter}, scratch);
        }
        ASSERT_FALSE(child.TimedOut);
        // Before the end's one write and at it, the child dies; after it there is none to die at.
        if (killAt <= 1) {
            EXPECT_EQ(child.ExitCode, -1) << child.Out;
        }
        const std::filesystem::path played = Kestrune::Test::ReadWholeFile(scratch / "dir");
        ASSERT_FALSE(played.empty()) << child.Out << child.Err;

        // Started again on the folder the killed game played in.
        StopGame();
        GameShutdown();
        StartupOptions options;
        options.dataDir = played;
        options.offline = true;
        ASSERT_EQ(GameStartup(options), "");
        const auto snapshot = MatchSnapshotStore::Load();
        if (snapshot) {
            // Not paid yet: the match goes on from its last turn, the fee not taken again.
            EXPECT_EQ(CoinsManager::Get(), StartCoins - Constants::EntryFee);
            EXPECT_EQ(SaveData::State().Player.TotalGames, 0);
            EXPECT_TRUE(snapshot->FeePaid);
            StartMatch(snapshot->Type, snapshot->Count, snapshot->Mode, snapshot->Color, 11,
                       MatchResume::Request(*snapshot));
            ASSERT_EQ(m_Turns.back().seat, PlayerId::One);
            BringTheLastPieceHome();

            ASSERT_TRUE(m_Runner->GetEngine().FindObjectOfType<GamePlay>()->IsGameOver());
        }
        EXPECT_EQ(CoinsManager::Get(), paid);
        EXPECT_EQ(SaveData::State().Player.TotalGames, 1);
        EXPECT_EQ(SaveData::State().Player.GameWins, 1);
        EXPECT_FALSE(MatchSnapshotStore::Has());

        StopGame();
        GameShutdown();
        std::error_code ec;
        std::filesystem::remove_all(played, ec);
        options.dataDir = m_DataDir;
        ASSERT_EQ(GameStartup(options), "");
    }
}

}  // namespace
}  // namespace Kestrune::TestSupport
