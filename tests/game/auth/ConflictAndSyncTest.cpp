/*
 * Checks what happens when the device's progress and the cloud's differ: the wording of the two
 * choices, the popup that asks, the sign-in that waits for the answer, and the badge warning that
 * progress is not synced. The wording is tested as a plain function under a pinned time zone, the
 * rest in running scenes from the splash and login fixture. Those tests alternate an action with
 * stepped frames, since popups, sign-in and reconnecting need time to finish. The conflict flag
 * and the save data are shared static state, so tests that loop over both answers put things back
 * before the next round.
 */
#include <cstdlib>
#include <ctime>

#include "SplashLoginFixture.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/UiBuilder.h"
#include "game/menus/CloudConflictHandler.h"
#include "game/auth/ProgressSyncChecker.h"
#include "game/widgets/Popup.h"
#include "game/persistence/SaveData.h"
#include "game/scenes/CloudConflictPopupBuilder.h"
#include "game/scenes/SyncBadgeBuilder.h"

namespace Kestrune::Auth::Testing {
namespace {

using DataPersistence::DateTime;
using DataPersistence::SaveData;
using Resolution = CloudConflictHandler::CloudConflictResolution;

DateTime Utc(int y, unsigned m, unsigned d, int h, int min) {
    using namespace std::chrono;
    // Builds midnight UTC of the day, then adds the time: Utc(2024, 12, 31, 0, 5) is five past
    // midnight on Dec 31.
    return DateTime::FromUtc(time_point_cast<DateTime::Ticks>(sys_days{year{y} / m / d} + hours{h} + minutes{min}));
}

// The lines are read on a device whose clock is UTC.
class UtcClock {
public:
    // Setting TZ alone is not enough: tzset makes the C library take up the new zone, here and
    // again in the destructor.
    UtcClock() {
        if (const char* tz = std::getenv("TZ")) m_Old = tz;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    ~UtcClock() {
        if (m_Old.empty())
            ::unsetenv("TZ");
        else
            ::setenv("TZ", m_Old.c_str(), 1);
        ::tzset();
    }

private:
    // A copy, because setenv may invalidate the pointer getenv returned. Left empty, it makes the
    // destructor unset TZ.
    std::string m_Old;
};

TEST(CloudConflictLines, TheNewerSideIsMarked) {
    // Has to outlive the calls to Lines below, so that the expected clock times match the hours
    // given to Utc whatever the machine's zone.
    UtcClock utc;
    struct Case {
        const char* name;
        DateTime local, cloud;
        const char* localLine;
        const char* cloudLine;
    };
    // A tie goes to the cloud: the device is marked newer only when strictly later. A default
    // DateTime counts as older and reads "None". The hours cover both turns of the 12-hour clock:
    // 0:05 is 12:05 AM and 12:00 is 12:00 PM.
    const Case cases[] = {
        {"local later", Utc(2024, 3, 5, 10, 0), Utc(2024, 3, 5, 9, 0), "Last Login (Newer): Mar 05, 2024, 10:00 AM",
         "Last Login (Older): Mar 05, 2024, 09:00 AM"},
        {"equal", Utc(2024, 3, 5, 19, 30), Utc(2024, 3, 5, 19, 30), "Last Login (Older): Mar 05, 2024, 07:30 PM",
         "Last Login (Newer): Mar 05, 2024, 07:30 PM"},
        {"cloud never", Utc(2024, 12, 31, 0, 5), DateTime(), "Last Login (Newer): Dec 31, 2024, 12:05 AM",
         "Last Login (Older): None"},
        {"cloud later, noon", Utc(2023, 1, 9, 11, 59), Utc(2023, 1, 9, 12, 0), "Last Login (Older): Jan 09, 2023, 11:59 AM",
         "Last Login (Newer): Jan 09, 2023, 12:00 PM"},
    };
    for (const Case& c : cases) {
        auto [local, cloud] = CloudConflictHandler::Lines(c.local, c.cloud);
        EXPECT_EQ(local, c.localLine) << c.name;
        EXPECT_EQ(cloud, c.cloudLine) << c.name;
    }
}

class ConflictAndSync : public SplashLoginFlow {
public:
    Engine::GameObject* Canvas() { return Engine::UiBuilder::MakeCanvas("Test Canvas"); }
};

TEST_F(ConflictAndSync, ThePopupReportsEitherChoiceAndMarksTheConflictUntilCleared) {
    for (Resolution wanted : {Resolution::Local, Resolution::Cloud}) {
        CloudConflictHandler* handler = CloudConflictPopupBuilder::Make();
        std::vector<Resolution> got;
        // Answers are collected in a list, so a callback that ran twice would show up as well as a
        // wrong one.
        handler->Show(Utc(2024, 3, 5, 10, 0), Utc(2024, 3, 5, 9, 0), [&](Resolution r) { got.push_back(r); });
        EXPECT_TRUE(CloudConflictHandler::ConflictFoundAndUnResolved());
        EXPECT_EQ(Engine::PreferenceStore::Current().GetInt(CloudConflictHandler::ConflictKey, 0), 1);
        // The predicate stays false, so this just lets 0.7 seconds pass for the popup to open.
        StepUntil([] { return false; }, 0.7);
        auto* popup = handler->GetGameObject().GetComponent<Popup>();
        ASSERT_TRUE(popup->IsOpen());
        handler->SetLoading(true);
        EXPECT_FALSE(handler->Buttons->ActiveInHierarchy());
        EXPECT_TRUE(handler->Loading->ActiveInHierarchy());
        handler->SetLoading(false);
        if (wanted == Resolution::Local)
            handler->OnClickLocal();
        else
            handler->OnClickCloud();
        // No frame is stepped since the click, so the answer has to be reported within the click
        // itself.
        EXPECT_EQ(got, std::vector<Resolution>{wanted});
        StepUntil([] { return false; }, 0.7);
        EXPECT_FALSE(popup->IsOpen());
        EXPECT_TRUE(CloudConflictHandler::ConflictFoundAndUnResolved()) << "only the requester clears it";
        CloudConflictHandler::SetConflictFoundAndUnResolved(false);
        // Clearing removes the key instead of storing 0.
        EXPECT_FALSE(Engine::PreferenceStore::Current().HasKey(CloudConflictHandler::ConflictKey));
        Engine::GameObject::Destroy(&handler->GetGameObject());
        m_Runner->Step();
    }
}

// The server keeps the money: neither answer sends the device's own balances or counts (the
// device's match logs, of which there are none here, are what "Device" sends).
TEST_F(ConflictAndSync, SigningInWhereTheCloudDiffersAsksAndNeitherAnswerSendsTheDevicesBalances) {
    for (Resolution choice : {Resolution::Cloud, Resolution::Local}) {
        SCOPED_TRACE(choice == Resolution::Local ? "local" : "cloud");
        // The device's guest account has cloud gems this device never saw.
        auto guest = Run(AuthScreen::AuthLoginAsGuest());
        ASSERT_TRUE(guest.has_value());
        m_Ticket = guest->Token;  // the guest's token is the backend's ticket
        Drain();
        // Read before the grant, so the expectation holds whatever an earlier round left: a
        // balance of 0 gives 40, and 40 would give 80.
        const int cloudGems = Balance("GM") + 40;
        Backend("AddUserVirtualCurrency", {{"VirtualCurrency", "GM"}, {"Amount", 40}});
        Restart();
        // Saved after the restart and before the launch, so sign-in meets a device record that
        // disagrees with the cloud: 7 gems against at least 40.
        SaveData::State().Player.TotalGames = 9;
        SaveData::State().Currency.Gems = 7;
        SaveData::SaveLocal();

        ASSERT_EQ(Launch(), SceneNames::Login);
        StepUntil([] { return false; }, 0.05);
        Login()->LoginWithGuest();
        ASSERT_TRUE(StepUntil([&] { return Login()->ConflictHandler->GetGameObject().GetComponent<Popup>()->IsOpen(); }));
        EXPECT_EQ(E().ActiveScene(), SceneNames::Login) << "Start waits for the choice";
        if (choice == Resolution::Local)
            Login()->ConflictHandler->OnClickLocal();
        else
            Login()->ConflictHandler->OnClickCloud();
        ASSERT_TRUE(WaitFor(SceneNames::Start));
        EXPECT_FALSE(CloudConflictHandler::ConflictFoundAndUnResolved());
        Drain();
        // Expected for both answers: even "Device" ends with the cloud's gems, not the 7 saved
        // above.
        EXPECT_EQ(SaveData::State().Currency.Gems, cloudGems);
        EXPECT_EQ(Balance("GM"), cloudGems) << "the device's balance did not go to the cloud";
        // Cloud takes the cloud's counts too, 0 for one it has none of; Device leaves the
        // device's count where the cloud has none, as every cloud load does.
        EXPECT_EQ(SaveData::State().Player.TotalGames, choice == Resolution::Local ? 9 : 0);
        // Signed out so that the next round's launch stops at the login screen again.
        AuthScreen::Logout();
        Restart();
    }
}

TEST_F(ConflictAndSync, TheBadgeShowsOnEnableAndAfterAReconnectOnly) {
    Prompt("google", "accept", "Synced");
    ASSERT_TRUE(Run(AuthScreen::AuthLoginWithGooglePlayGames()).has_value());
    Drain();

    // Online: no badge. The network goes: nothing changes until something happens.
    ProgressSyncChecker* checker = SyncBadgeBuilder::Make(Canvas(), {0, 860});
    EXPECT_FALSE(checker->SyncWarning->ActiveInHierarchy());
    Utils::ForceOffline(true);
    m_Runner->StepFrames(5);
    EXPECT_FALSE(checker->SyncWarning->ActiveInHierarchy()) << "connectivity is not watched in between";

    // A backend write fails: the reconnect updates the badge at once.
    PlayFab::PlayFabApiService::AddPlayerVirtualCurrency("CN", 5);
    m_Runner->StepFrames(2);
    EXPECT_TRUE(checker->SyncWarning->ActiveInHierarchy());

    // Enabling again also updates it: the network is back, the session lost meanwhile.
    Utils::ForceOffline(false);
    // Switching the object off and on runs its enable step again, which hides the badge now that
    // the network is back.
    checker->GetGameObject().SetActive(false);
    checker->GetGameObject().SetActive(true);
    EXPECT_FALSE(checker->SyncWarning->ActiveInHierarchy());
    // With the credentials gone, the wait for a logged-in client below can only end through a new
    // sign-in.
    PlayFab::ClientApiTransport::ForgetAllCredentials();

    // A tap reconnects after half a second to a second: the player is signed in again.
    checker->SyncWarning->SetActive(true);
    checker->OnAlertTap();
    EXPECT_FALSE(checker->Warning->ActiveInHierarchy());
    EXPECT_TRUE(checker->Spinner->ActiveInHierarchy());
    ASSERT_TRUE(StepUntil([] { return PlayFab::PlayFabApiService::IsClientLoggedIn(); }));
    ASSERT_TRUE(StepUntil([&] { return !checker->IsReconnecting(); }));
    m_Runner->StepFrames(2);
    // ActiveSelf reads the object's own switch, which a hidden parent does not affect; the badge
    // as a whole is hidden by now.
    EXPECT_TRUE(checker->Warning->ActiveSelf()) << "the loading state is left";
    EXPECT_FALSE(checker->Spinner->ActiveSelf());
    EXPECT_FALSE(checker->SyncWarning->ActiveInHierarchy());
}

TEST_F(ConflictAndSync, AGuestWithoutNetworkGetsNoBadge) {
    ASSERT_TRUE(Run(AuthScreen::AuthLoginAsGuest()).has_value());
    Utils::ForceOffline(true);
    // Built while already offline, so the check below covers both enabling without a network and
    // the failed write, which does raise the badge for the Google player above.
    ProgressSyncChecker* checker = SyncBadgeBuilder::Make(Canvas(), {0, 860});
    PlayFab::PlayFabApiService::AddPlayerVirtualCurrency("CN", 5);
    m_Runner->StepFrames(3);
    EXPECT_FALSE(checker->SyncWarning->ActiveInHierarchy());
}

}  // namespace
}  // namespace Kestrune::Auth::Testing
