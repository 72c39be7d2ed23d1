// A match against bots paid from the menu, killed half-way, resumed from the start screen and
// finished: the wallet moves by the fee once and by the reward once, and the match counts once.
#include "../match/BackendBoard.h"
#include "../match/MatchBoard.h"
#include "../menus/MenuFixture.h"
#include "game/backend/BackendClientFixture.h"
#include "game/backend/PlayFabManager.h"
#include "game/match/MatchResume.h"
#include "game/match_ui/GameStartHandler.h"
#include "game/scenes/GameScene.h"
#include "game/common/Constants.h"
#include "game/match_ui/GameResultsPopup.h"
#include "game/widgets/Popup.h"
#include "game/persistence/MatchSnapshotStore.h"
#include "game/persistence/SaveData.h"
#include "game/wallet/CoinsManager.h"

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

// The same with the player signed in to the local backend on loopback: the backend's balance
// moves by the fee once and by the reward once, one request each.
class FeeOnTheBackendAcrossResumeTest : public BackendBoard<MatchBoard> {
public:
    void StartGameScene(std::any arguments = {}) {
        GameScene::Register(m_Runner->GetEngine());
        m_Runner->LoadScene(GameScene::Name, std::move(arguments));
        m_Runner->Step();
    }
    int Requests(const std::string& operation) {
        int n = 0;
        for (const auto& r : m_Proxy->Requests()) n += r.Operation == operation;
        return n;
    }
};

TEST_F(FeeOnTheBackendAcrossResumeTest, TheBackendSeesTheFeeAndTheRewardOnce) {
    SignInAs("resumer");
    ASSERT_TRUE(Run(PlayFab::PlayFabManager::LoadData()));
    const int start = Balance(Constants::VirtualCurrencyCoinsKey);
    ASSERT_GE(start, Constants::EntryFee);
    ASSERT_EQ(CoinsManager::Get(), start);
    m_Proxy->Clear();

    GameManager::SetGameType(Enums::GameType::WithBot);
    GameManager::SetPlayerCount(Enums::PlayersCount::Two);
    ASSERT_TRUE(GameStartHandler::PayEntryFee());
    StartGameScene();
    for (int i = 0; i < 4; ++i) Place(PlayerId::One, i, DataPersistence::MatchSnapshot::PathLength - 1);
    Roll(PlayerId::One, 1);
    Tap(PieceOf(PlayerId::One, 0));
    Settle();
    Drain();
    EXPECT_EQ(Balance(Constants::VirtualCurrencyCoinsKey), start - Constants::EntryFee);

    // Killed: the engine and the stores go; the next start reads the folder afresh.
    m_Runner.reset();
    m_Stores = {};
    m_Stores = DataPersistence::DataFolder::OpenStores(m_Dir);
    SaveData::LoadLocal();
    m_Runner = std::make_unique<Engine::HeadlessRunner>(2);
    Runner = m_Runner.get();
    const auto snapshot = MatchSnapshotStore::Load();
    ASSERT_TRUE(snapshot);
    StartGameScene(MatchResume::Request(*snapshot));
    for (int i = 1; i < 4; ++i) {
        Roll(PlayerId::One, 1);
        Tap(PieceOf(PlayerId::One, i));
        Settle();
    }
    ASSERT_TRUE(m_Runner->GetEngine().FindObjectOfType<GamePlay>()->IsGameOver());
    Drain();

    const int reward = GameResultsPopup::RewardFor(1, 2);
    EXPECT_EQ(Balance(Constants::VirtualCurrencyCoinsKey), start - Constants::EntryFee + reward);
    EXPECT_EQ(CoinsManager::Get(), start - Constants::EntryFee + reward);
    EXPECT_EQ(Requests("SubtractUserVirtualCurrency"), 1);
    EXPECT_EQ(Requests("AddUserVirtualCurrency"), 1);
    EXPECT_EQ(m_SyncFailed, 0);
}

}  // namespace
}  // namespace Kestrune::TestSupport
