#include "game/wallet/ProfileManager.h"

#include "../backend/BackendClientFixture.h"
#include "game/common/Constants.h"
#include "game/wallet/PlayerName.h"

namespace Kestrune::PlayFab::Testing {
namespace {

using DataPersistence::SaveData;
using json = nlohmann::json;

class ProfileManagerTest : public BackendClientTest {
protected:
    // The name as the save record on disk holds it (read back through a fresh load).
    std::string StoredName() {
        SaveData::LoadLocal();
        return SaveData::State().Player.Name;
    }
    std::vector<RecordingProxy::Sent> NameRequests() {
        std::vector<RecordingProxy::Sent> out;
        for (const auto& r : m_Proxy->Requests())
            if (r.Operation == "UpdateUserTitleDisplayName") out.push_back(r);
        return out;
    }
};

// A new name is stored and saved at once, then sent to the backend as the display name; one too
// long for the backend, or a backend out of reach, leaves the local name changed all the same.
// A name with control or text-direction characters is refused before anything changes.
TEST_F(ProfileManagerTest, SetNameSavesLocallyThenUpdatesTheBackendDisplayName) {
    using namespace std::string_literals;
    struct Case {
        const char* Name;
        bool SignedIn;
        std::string NewName;
        bool Sent;
        bool Taken = true;
    } cases[] = {
        {"signed in", true, "Kestrel Ace", true},
        {"31 characters", true, std::string(31, 'k'), false},
        {"not signed in", false, "Offline Owl", false},
        {"right-to-left letters", true, "שרה כהן", true},
        {"right-to-left override", true, "\u202Egnp.exe", false, false},
        {"right-to-left isolate", true, "Ann\u2067x\u2069", false, false},
        {"right-to-left mark", true, "Ann\u200F", false, false},
        {"NUL inside", true, "Ann\0e"s, false, false},
        {"escape sequence", true, "Ann\x1b[2J", false, false},
        {"line break", true, "Ann\nBob", false, false},
        {"empty", true, "", false, false},
        {"broken UTF-8", true, "Ann\xc3", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ClientApiTransport::ForgetAllCredentials();
        if (c.SignedIn) SignInAs(std::string("profile-") + c.Name);
        m_Proxy->Clear();
        m_SyncFailed = 0;
        const std::string before = ProfileManager::Data().Name;
        EXPECT_EQ(ProfileManager::SetName(c.NewName), c.Taken);
        EXPECT_EQ(PlayerName::Problem(c.NewName).has_value(), !c.Taken);
        const std::string expected = c.Taken ? c.NewName : before;
        EXPECT_EQ(ProfileManager::Data().Name, expected);
        // Sent in the background: give it the time a reply takes.
        StepUntil([&] { return !NameRequests().empty(); }, c.Sent ? 5 : 0.3);
        Drain();
        const auto sent = NameRequests();
        if (c.Sent) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].Body, (json{{"DisplayName", c.NewName}}));
            EXPECT_TRUE(sent[0].HasTicket);
            EXPECT_EQ(m_SyncFailed, 0);  // the backend took it
        } else {
            EXPECT_TRUE(sent.empty());
        }
        if (!c.SignedIn) {
            EXPECT_GE(m_SyncFailed, 1);
        }
        EXPECT_EQ(StoredName(), expected);
    }
}

// The counters of a run of matches, each written to storage as it changes.
TEST_F(ProfileManagerTest, CountersFollowTheMatchesAndAreSavedAtOnce) {
    auto& start = SaveData::State().Player;
    start = {};
    SaveData::SaveLocal();
    using Op = void (*)();
    struct Step {
        const char* What;
        std::vector<Op> Ops;
        int Games, Wins, Two, Three, Four, Streak, Percentage;
    } steps[] = {
        {"lost to seat Three", {ProfileManager::IncreasePlayer3Wins, ProfileManager::IncreaseTotalGames}, 1, 0, 0, 1, 0, 0, 0},
        {"won", {ProfileManager::IncreaseGameWins, ProfileManager::IncreaseTotalGames}, 2, 1, 0, 1, 0, 1, 50},
        {"won again", {ProfileManager::IncreaseGameWins, ProfileManager::IncreaseTotalGames}, 3, 2, 0, 1, 0, 2, 67},
        {"and again", {ProfileManager::IncreaseGameWins, ProfileManager::IncreaseTotalGames}, 4, 3, 0, 1, 0, 3, 75},
        {"lost to seat Two", {ProfileManager::IncreasePlayer2Wins, ProfileManager::IncreaseTotalGames}, 5, 3, 1, 1, 0, 0, 60},
        {"lost to seat Four", {ProfileManager::IncreasePlayer4Wins, ProfileManager::IncreaseTotalGames}, 6, 3, 1, 1, 1, 0, 50},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.What);
        for (Op op : s.Ops) op();
        SaveData::LoadLocal();  // what storage holds
        const auto& p = ProfileManager::Data();
        EXPECT_EQ(p.TotalGames, s.Games);
        EXPECT_EQ(p.GameWins, s.Wins);
        EXPECT_EQ(p.Player2Wins, s.Two);
        EXPECT_EQ(p.Player3Wins, s.Three);
        EXPECT_EQ(p.Player4Wins, s.Four);
        EXPECT_EQ(p.WinStreak, s.Streak);
        EXPECT_EQ(p.WinPercentage(), s.Percentage);
    }
    ProfileManager::IncreasePawnCaptures();
    SaveData::LoadLocal();
    EXPECT_EQ(ProfileManager::Data().PawnCaptures, 1);
}

}  // namespace
}  // namespace Kestrune::PlayFab::Testing
