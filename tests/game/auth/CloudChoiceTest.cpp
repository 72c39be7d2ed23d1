// A match won while the backend was down, and the Device/Cloud question at the next start: the
// device's record is not replaced before the player answers, "Device" settles the device's match
// logs and nothing else, "Cloud" takes the cloud's whole record, counts included.
#include <optional>

#include "SplashLoginFixture.h"
#include "game/backend/PendingMatches.h"
#include "game/backend/PlayFabManager.h"
#include "game/backend/ServerMatchStart.h"
#include "game/match/MatchRecord.h"
#include "game/match_ui/MatchClaim.h"
#include "game/menus/CloudConflictHandler.h"
#include "game/persistence/DataFolder.h"
#include "game/persistence/SaveBatch.h"
#include "game/persistence/SaveData.h"
#include "game/wallet/CoinsManager.h"
#include "game/widgets/Popup.h"
#include "server/EconomyLogs.h"

namespace Kestrune::Auth::Testing {
namespace {

using DataPersistence::SaveData;
using Resolution = CloudConflictHandler::CloudConflictResolution;

class CloudChoice : public SplashLoginFlow {
public:
    // Signed in as the device's guest, a match against bots started by the server and won (or
    // lost) on the device while every backend call failed: the device shows the reward, the
    // server has only taken the fee. Gives the reward.
    int MatchFinishedWhileTheBackendWasDown() {
        auto guest = Run(AuthScreen::AuthLoginAsGuest());
        EXPECT_TRUE(guest.has_value());
        m_Ticket = guest->Token;
        EXPECT_TRUE(Run(PlayFab::PlayFabManager::LoadData()));
        const Rules::MatchSettings settings = Server::Tests::EconomyLogs::AgainstBots();
        const auto started = Run(PlayFab::ServerMatchStart::Request(settings, ""));
        EXPECT_TRUE(started);
        if (!started) return 0;
        Managers::CoinsManager::Use(100, false);
        MatchRecord record;
        record.Log = Server::Tests::EconomyLogs::Play(settings, started->DieSeed);
        record.ServerMatchId = started->MatchId;
        const auto claim = MatchClaim::Of(record);
        EXPECT_TRUE(claim);
        if (!claim) return 0;
        m_Proxy->Inject("ExecuteCloudScript", {502, ""});
        {
            DataPersistence::SaveBatch end;
            Managers::CoinsManager::Add(claim->Earned, false);
            ++SaveData::State().Player.TotalGames;
            EXPECT_TRUE(MatchClaim::File(record));
        }
        Drain();
        m_Proxy->StopInjecting();
        return claim->Earned;
    }
    // The server's count of `name`, 0 when it has none.
    int ServerStatistic(const std::string& name) {
        const nlohmann::json data = Backend("ExecuteCloudScript", {{"FunctionName", "loadInitialData"}});
        for (const auto& s : data["data"]["FunctionResult"]["Statistics"])
            if (s["StatisticName"] == name) return s["Value"].get<int>();
        return 0;
    }
    // What is on disk now, as the next process reads it.
    void ReadTheDiskAgain() {
        m_Stores = {};
        m_Stores = DataPersistence::DataFolder::OpenStores(m_Dir);
        SaveData::LoadLocal();
    }
    bool Asked() {
        LoginController* login = Login();
        return login && login->ConflictHandler && login->ConflictHandler->GetGameObject().GetComponent<Popup>()->IsOpen();
    }
    // Signs in at the login screen; true when the question came.
    bool SignInAtLogin() {
        EXPECT_EQ(Launch(), SceneNames::Login);
        StepUntil([] { return false; }, 0.05);
        Login()->LoginWithGuest();
        EXPECT_TRUE(StepUntil([&] { return Asked() || E().ActiveScene() == SceneNames::Start; }));
        return Asked();
    }
};

TEST_F(CloudChoice, AMatchWonWhileTheBackendWasDownIsKeptAndSettledWhateverIsAnswered) {
    struct Case {
        const char* Name;
        // Progress no match log explains (gems the device has and the cloud has not): the question.
        bool Unexplained;
        std::optional<Resolution> Answer;  // none: no question
    };
    const Case cases[] = {
        {"only the match: no question", false, std::nullopt},
        {"closed at the question, then Device", true, Resolution::Local},
        {"closed at the question, then Cloud", true, Resolution::Cloud},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int reward = MatchFinishedWhileTheBackendWasDown();
        const int cloudCoins = Balance("CN");
        const int gamesBefore = ServerStatistic("TotalGames");
        const int deviceCoins = SaveData::State().Currency.Coins;
        ASSERT_EQ(deviceCoins, cloudCoins + reward) << "the device shows the reward the server has not paid";
        ASSERT_FALSE(PlayFab::PendingMatches::Empty());
        if (c.Unexplained) {
            SaveData::State().Currency.Gems += 7;
            SaveData::State().Player.WinStreak = 5;
            // A count the cloud has none of (two seats never make a fourth seat win).
            SaveData::State().Player.Player4Wins = 3;
            SaveData::SaveLocal();
        }
        const auto device = SaveData::State();
        Restart();

        const bool asked = SignInAtLogin();
        ASSERT_EQ(asked, c.Answer.has_value());
        if (asked) {
            // The game is closed at the question: the device's record is as it was.
            Restart();
            ReadTheDiskAgain();
            EXPECT_EQ(SaveData::State().Currency.Coins, deviceCoins);
            EXPECT_EQ(SaveData::State().Currency.Gems, device.Currency.Gems);
            EXPECT_EQ(SaveData::State().Player.TotalGames, device.Player.TotalGames);
            ASSERT_TRUE(SignInAtLogin()) << "asked again at the next start";
            if (*c.Answer == Resolution::Local)
                Login()->ConflictHandler->OnClickLocal();
            else
                Login()->ConflictHandler->OnClickCloud();
        }
        ASSERT_TRUE(WaitFor(SceneNames::Start));
        Drain();
        const bool cloudChosen = c.Answer == Resolution::Cloud;
        // Device (or no question): the match's log is settled, and nothing else is sent.
        EXPECT_EQ(Balance("CN"), cloudChosen ? cloudCoins : cloudCoins + reward);
        EXPECT_EQ(Balance("GM"), 0) << "the device's own gems never reach the server";
        EXPECT_TRUE(PlayFab::PendingMatches::Empty());
        EXPECT_EQ(SaveData::State().Currency.Coins, Balance("CN"));
        EXPECT_EQ(SaveData::State().Currency.Gems, 0);
        // Either way the counts are the server's: Cloud's whole record (none there counts as 0),
        // or the server's with the device's match settled.
        EXPECT_EQ(SaveData::State().Player.TotalGames, ServerStatistic("TotalGames"));
        EXPECT_EQ(SaveData::State().Player.WinStreak, ServerStatistic("WinStreak"));
        EXPECT_EQ(SaveData::State().Player.Player4Wins, 0);
        EXPECT_EQ(ServerStatistic("TotalGames"), gamesBefore + (cloudChosen ? 0 : 1));
        for (const auto& r : m_Proxy->Requests()) {
            EXPECT_NE(r.Operation, "AddUserVirtualCurrency");
            EXPECT_NE(r.Operation, "UpdatePlayerStatistics");
        }
        AuthScreen::Logout();
        Restart();
        m_Proxy->Clear();
    }
}

}  // namespace
}  // namespace Kestrune::Auth::Testing
