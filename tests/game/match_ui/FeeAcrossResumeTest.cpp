// A match against bots paid from the menu, killed half-way, resumed from the start screen and
// finished: the wallet moves by the fee once and by the reward once, and the match counts once.
#include "../match/BackendBoard.h"
#include "../match/MatchBoard.h"
#include "../menus/MenuFixture.h"
#include "game/backend/BackendClientFixture.h"
#include "game/backend/PendingMatches.h"
#include "game/backend/PlayFabManager.h"
#include "game/backend/ServerMatchStart.h"
#include "game/match/Dice.h"
#include "game/match/GamePlay.h"
#include "game/match/MatchResume.h"
#include "game/match/MatchState.h"
#include "game/match/Piece.h"
#include "game/match_ui/GameStartHandler.h"
#include "game/scenes/GameScene.h"
#include "game/common/Constants.h"
#include "game/match_ui/GameResultsPopup.h"
#include "game/widgets/Popup.h"
#include "game/persistence/MatchSnapshotStore.h"
#include "game/persistence/SaveData.h"
#include "game/wallet/CoinsManager.h"
#include "rules/MatchReplay.h"
#include "rules/RewardTable.h"

namespace Kestrune::TestSupport {
namespace {

using DataPersistence::MatchSnapshotStore;
using DataPersistence::SaveData;
using Enums::PlayerId;
using Managers::CoinsManager;

class FeeAcrossResumeTest : public MenuFixture, public MatchBoard {
protected:
    void NewEngine() {
        m_Runner = std::make_unique<Engine::HeadlessRunner>(5);
        Runner = m_Runner.get();
        PrepareEngine(E());
        RegisterGameScenes(E());
    }
    void WaitForTheMatch() {
        ASSERT_TRUE(m_Runner->RunUntil([&] { return E().ActiveScene() == "4. Game"; }, 6)) << E().ActiveScene();
        m_Runner->Step();
    }
};

TEST_F(FeeAcrossResumeTest, TheFeeIsTakenOnceAndTheRewardPaidOnce) {
    constexpr int Coins = 150;
    Runner = m_Runner.get();
    SaveData::State().Currency.Coins = Coins;
    SaveData::SaveLocal();
    const auto before = SaveData::State().Player;
    m_Runner->LoadScene("3. Start");
    m_Runner->Step();
    Press("Play vs bots");
    RunFor(Popup::AnimationDuration);
    Press("Start");
    WaitForTheMatch();
    ASSERT_EQ(CoinsManager::Get(), Coins - Constants::EntryFee);

    // Seat One's first piece home, the three others one square from it: its turn again.
    for (int i = 0; i < 4; ++i) Place(PlayerId::One, i, DataPersistence::MatchSnapshot::PathLength - 1);
    Roll(PlayerId::One, 1);
    Tap(PieceOf(PlayerId::One, 0));
    Settle();
    ASSERT_TRUE(MatchSnapshotStore::Has());
    Kill();

    NewEngine();
    m_Runner->LoadScene("3. Start");
    m_Runner->Step();
    EXPECT_EQ(CoinsManager::Get(), Coins - Constants::EntryFee);
    Press("Resume match");
    WaitForTheMatch();
    EXPECT_EQ(CoinsManager::Get(), Coins - Constants::EntryFee) << "no second fee";
    for (int i = 1; i < 4; ++i) {
        Roll(PlayerId::One, 1);
        Tap(PieceOf(PlayerId::One, i));
        Settle();
    }
    ASSERT_TRUE(E().FindObjectOfType<GamePlay>()->IsGameOver());
    const int reward = GameResultsPopup::RewardFor(1, 2);
    EXPECT_EQ(CoinsManager::Get(), Coins - Constants::EntryFee + reward);
    EXPECT_FALSE(MatchSnapshotStore::Has());

    // Closing the game now and starting it again changes nothing more.
    Kill();
    const auto& after = SaveData::State().Player;
    EXPECT_EQ(SaveData::State().Currency.Coins, Coins - Constants::EntryFee + reward);
    EXPECT_EQ(after.TotalEarnings, before.TotalEarnings + reward);
    EXPECT_EQ(after.TotalGames, before.TotalGames + 1);
    EXPECT_EQ(after.GameWins, before.GameWins + 1);
    // The four rolls of the match, the one before the break included, counted once.
    EXPECT_EQ(SaveData::State().DiceRolls.Total(), 4);
}

// The same with the player signed in to the local backend on loopback: the server takes the fee
// when it starts the match and pays the rank the match's log proves once it has ended, across a
// kill and a resume; the client sends no currency or statistics change of its own.
class FeeOnTheBackendAcrossResumeTest : public BackendBoard<MatchBoard> {
public:
    void StartGameScene(std::any arguments = {}) {
        GameScene::Register(m_Runner->GetEngine());
        m_Runner->LoadScene(GameScene::Name, std::move(arguments));
        m_Runner->Step();
    }
    int Requests(const std::string& operation, const std::string& function = "") {
        int n = 0;
        for (const auto& r : m_Proxy->Requests())
            n += r.Operation == operation && (function.empty() || r.Body.value("FunctionName", "") == function);
        return n;
    }
    // Seat One's person plays as a player would, tapping its die and then its first movable
    // piece, until `done` (the bots play themselves).
    // The server draws the match's seed, so its length varies: one can need well over ten minutes.
    bool PlayUntil(const std::function<bool()>& done, double seconds = 3600) {
        return m_Runner->RunUntil(
            [&] {
                if (done()) return true;
                if (GamePlay::WaitForBackOff()) return false;
                for (Piece* p : Eng().FindObjectsOfType<Piece>())
                    if (p->IsMoving()) return false;
                Dice* dice = Seat(PlayerId::One)->PlayerDice.Get();
                if (dice && dice->IsDiceEnabled() && !dice->IsRolling()) dice->GetComponent<Engine::Button>()->Press();
                if (auto movable = Enabled(PlayerId::One); !movable.empty()) Tap(movable.front());
                return false;
            },
            seconds);
    }
    bool Over() { return m_Runner->GetEngine().FindObjectOfType<GamePlay>()->IsGameOver(); }
};

TEST_F(FeeOnTheBackendAcrossResumeTest, TheServerTakesTheFeeAtTheStartAndPaysTheProvenRankOnce) {
    SignInAs("resumer");
    ASSERT_TRUE(Run(PlayFab::PlayFabManager::LoadData()));
    const int start = Balance(Constants::VirtualCurrencyCoinsKey);
    ASSERT_GE(start, Constants::EntryFee);
    m_Proxy->Clear();

    GameManager::SetGameType(Enums::GameType::WithBot);
    GameManager::SetPlayerCount(Enums::PlayersCount::Two);
    ASSERT_TRUE(GameStartHandler::PayEntryFee());
    const auto started =
        Run(PlayFab::ServerMatchStart::Request(MatchState::RulesSettings(GameManager::Chosen()), ""));
    ASSERT_TRUE(started);
    GameManager::SetServerMatch(started->MatchId, started->DieSeed);
    StartGameScene();
    EXPECT_EQ(Balance(Constants::VirtualCurrencyCoinsKey), start - Constants::EntryFee) << "the server took the fee";
    EXPECT_EQ(CoinsManager::Get(), start - Constants::EntryFee);
    // Half a dozen of the person's moves, then a kill.
    ASSERT_TRUE(PlayUntil([&] { return MatchState::Get().Record.Log.Choices.size() >= 6; }));
    ASSERT_FALSE(Over());
    m_Runner.reset();
    m_Stores = {};
    m_Stores = DataPersistence::DataFolder::OpenStores(m_Dir);
    SaveData::LoadLocal();
    m_Runner = std::make_unique<Engine::HeadlessRunner>(2);
    Runner = m_Runner.get();
    const auto snapshot = MatchSnapshotStore::Load();
    ASSERT_TRUE(snapshot);
    StartGameScene(MatchResume::Request(*snapshot));
    ASSERT_TRUE(PlayUntil([&] { return Over(); }));
    Drain();

    const Rules::MatchState end = Rules::MatchReplay::Play(MatchState::Get().Record.Log);
    int reward = 0;
    for (const auto& [seat, coins] : Rules::RewardTable::Of(end))
        if (seat == Rules::PlayerId::One) reward = coins;
    EXPECT_EQ(Balance(Constants::VirtualCurrencyCoinsKey), start - Constants::EntryFee + reward);
    EXPECT_EQ(CoinsManager::Get(), start - Constants::EntryFee + reward);
    EXPECT_TRUE(PlayFab::PendingMatches::Empty());
    EXPECT_EQ(Requests("ExecuteCloudScript", "settleMatch"), 1);
    EXPECT_EQ(Requests("SubtractUserVirtualCurrency") + Requests("AddUserVirtualCurrency") +
                  Requests("UpdatePlayerStatistics"),
              0);
    EXPECT_EQ(m_SyncFailed, 0);
    // The next cloud load shows the same wallet: the reward neither vanishes nor counts twice.
    ASSERT_TRUE(Run(PlayFab::PlayFabManager::LoadData()));
    EXPECT_EQ(CoinsManager::Get(), start - Constants::EntryFee + reward);
    EXPECT_EQ(SaveData::State().Player.TotalGames, 1);
}

}  // namespace
}  // namespace Kestrune::TestSupport
