/*
 * Drives the splash, login and start scenes on the headless engine against a live test backend,
 * and checks which scene each launch reaches and what the login screen shows. A test first sets
 * the outside conditions, such as the provider's scripted answer, a forced loss of network or the
 * store's version, then launches or presses a button and steps frames until the scene or sign-in
 * state changes. Provider credentials outlive Restart within a test, so a loop over providers must
 * leave nobody remembered before its next round expects the login screen.
 */
#include <algorithm>

#include "SplashLoginFixture.h"
#include "engine/core/Runtime.h"
#include "game/menus/LoginController.h"
#include "game/menus/SplashController.h"
#include "game/common/Constants.h"
#include "game/flow/GameStartup.h"
#include "game/flow/SceneRegistry.h"
#include "game/widgets/Popup.h"
#include "game/persistence/SaveData.h"
#include "platform/LinkOpener.h"
#include "platform/StoreUpdateCheck.h"
#include "game/auth/adapters/GooglePlayGamesAdapter.h"
#include "engine/ui/Text.h"
#include "game/menus/tabs/TabControls.h"
#include "game/widgets/NetworkAlertUI.h"
#include "platform/FacebookClient.h"
#include "platform/PlayGamesPlatform.h"

namespace Kestrune::Auth::Testing {
namespace {

using DataPersistence::SaveData;

using Parts = std::vector<std::string>;

TEST_F(SplashLoginFlow, FirstLaunchAsAGuestLoadsTheCloudDataAndReachesStart) {
    ASSERT_EQ(Launch(), SceneNames::Login) << "nobody is remembered on a first launch";
    // The condition is never true, so this is a plain wait of 0.05 real seconds whose false result
    // is ignored; it gives the new scene some frames before its parts are read.
    StepUntil([] { return false; }, 0.05);
    // Visible() walks a fixed list of names, so an expected list must be complete and in that
    // order: an extra part fails the check as surely as a missing one.
    EXPECT_EQ(Visible(), (Parts{"Buttons"}));
    EXPECT_TRUE(Shown("Google Button")) << "the desktop build offers what the Android build offers";
    EXPECT_FALSE(Shown("Apple Button"));

    Login()->LoginWithGuest();
    // No frame is stepped after the press, so the screen has to switch to its loading state inside
    // the call itself.
    EXPECT_EQ(Visible(), (Parts{"Loading"})) << "the buttons hide while signing in";
    ASSERT_TRUE(WaitFor(SceneNames::Start));
    EXPECT_TRUE(PlayFab::PlayFabManager::IsDataLoaded());
    EXPECT_EQ(SaveData::State().Player.Name, Constants::DefaultPlayerName());
    EXPECT_EQ(Platform::PushNotifications::LoginCount(), 0) << "a guest is nobody to the push service";
    // Launch emptied m_Scenes, so this covers the whole way from the splash to the start screen.
    EXPECT_EQ(std::count(m_Scenes.begin(), m_Scenes.end(), SceneNames::Loading), 0);

    // A guest is asked again at every start.
    Restart();
    EXPECT_EQ(Launch(), SceneNames::Login);
}

TEST_F(SplashLoginFlow, ARememberedProviderSignsInSilentlyAtTheNextLaunch) {
    for (const char* provider : {"facebook", "google"}) {
        SCOPED_TRACE(provider);
        ASSERT_EQ(Launch(), SceneNames::Login);
        StepUntil([] { return false; }, 0.05);
        Prompt(provider, "accept", std::string("Remembered ") + provider);
        if (std::string(provider) == "facebook")
            Login()->LoginWithFacebook();
        else
            Login()->LoginWithGoogle();
        ASSERT_TRUE(WaitFor(SceneNames::Start));
        EXPECT_EQ(SaveData::State().Player.Name, std::string("Remembered ") + provider);
        // Read before Restart, which drops the client's session.
        const std::string account = PlayFab::ClientApiTransport::PlayFabId();

        Restart();
        Prompt(provider, "refuse");  // no prompt may be needed
        // Were a prompt opened after all, the scripted refusal would fail the sign-in and the
        // launch would not reach Start.
        EXPECT_EQ(Launch(), SceneNames::Start);
        EXPECT_EQ(std::count(m_Scenes.begin(), m_Scenes.end(), SceneNames::Login), 0);
        EXPECT_EQ(AuthenticationManager::PlayFabId(), account);
        EXPECT_TRUE(PlayFab::PlayFabManager::IsDataLoaded());
        // Both steps are needed before the next provider's round: Logout forgets the stored
        // credential, Restart the provider's state in this process. That round has to begin at
        // Login.
        AuthScreen::Logout();
        Restart();
    }
}

TEST_F(SplashLoginFlow, AFailedSignInShowsTheMessageAndKeepsTheDevicesProgress) {
    SaveData::State().Player.TotalGames = 12;
    SaveData::SaveLocal();
    ASSERT_EQ(Launch(), SceneNames::Login);
    StepUntil([] { return false; }, 0.05);
    // A prompt the player closed says so; a refusal or no answer at all is a failure.
    const struct {
        const char* outcome;
        const char* message;
    } cases[] = {{"refuse", "Login Failed Message"}, {"cancel", "Sign-in Cancelled Message"}, {"silent", "Login Failed Message"}};
    // The rounds share one login screen with no launch between them, so each also proves that the
    // last message was cleared: after "refuse" leaves the failed message, "cancel" must show the
    // cancelled one alone.
    for (const auto& [outcome, message] : cases) {
        SCOPED_TRACE(outcome);
        Prompt("google", outcome);
        // Keeps the expected failure's log lines out of the test output. It must end within its
        // round, as gtest allows one stderr capture at a time.
        PlayFab::Testing::LogCapture log;
        Login()->LoginWithGoogle();
        ASSERT_TRUE(StepUntil([&] { return !Login()->IsSigningIn(); }, 20));
        log.Stop();
        EXPECT_EQ(Visible(), (Parts{"Buttons", message}));
        EXPECT_EQ(E().ActiveScene(), SceneNames::Login);
        EXPECT_FALSE(HasCredential(Adapters::GooglePlayGamesAdapter::GoogleServerAuthCode));
        EXPECT_EQ(SaveData::State().Player.TotalGames, 12) << "nothing is lost before a sign-in succeeds";
    }
}

// "Signing in..." has a Cancel: the screen is back at once, and the provider's answer, when it
// comes, signs nobody in on the backend and announces nothing.
TEST_F(SplashLoginFlow, CancelWhileSigningInDropsTheProvidersLateAnswer) {
    const struct {
        const char* provider;
        void (LoginController::*press)();
        int (*prompts)();
    } cases[] = {{"facebook", &LoginController::LoginWithFacebook, &Platform::FacebookClient::PromptCount},
                 {"google", &LoginController::LoginWithGoogle, &Platform::PlayGamesPlatform::PromptCount}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider);
        ASSERT_EQ(Launch(), SceneNames::Login);
        StepUntil([] { return false; }, 0.05);
        Prompt(c.provider, "accept", "Late Answer");
        const int prompts = c.prompts();
        (Login()->*c.press)();
        // Cancel has to come after the prompt has opened, or there would be no late answer to
        // drop. The count is compared with its value before the press because it may already be
        // above zero.
        ASSERT_TRUE(StepUntil([&] { return c.prompts() > prompts; }, 20)) << "the prompt never opened";
        EXPECT_EQ(Visible(), (Parts{"Loading"}));
        EXPECT_TRUE(Shown("Cancel Sign-in"));
        const int events = m_LoginStateChanges;
        m_Proxy->Clear();
        Login()->CancelSignIn();
        EXPECT_EQ(Visible(), (Parts{"Buttons", "Sign-in Cancelled Message"}));
        EXPECT_FALSE(Login()->IsSigningIn());

        // Leaves a real second for the provider's answer to arrive; Drain then waits out any
        // request it started, so the checks below do not run too early.
        StepUntil([] { return false; }, 1.0);
        Drain();
        for (const std::string& op : m_Proxy->Operations()) EXPECT_EQ(op.rfind("Link", 0), std::string::npos) << op;
        EXPECT_EQ(m_LoginStateChanges, events) << "no sign-in state event after Cancel";
        EXPECT_EQ(E().ActiveScene(), SceneNames::Login);
        EXPECT_EQ(Visible(), (Parts{"Buttons", "Sign-in Cancelled Message"}));
        EXPECT_NE(SaveData::State().Player.Name, "Late Answer");
        Restart();
        EXPECT_EQ(Launch(), SceneNames::Login) << "the provider's late sign-in is not remembered either";
        Restart();
    }
}

// After a sign-in the start screen tells a Facebook player that the Facebook name is now used,
// and shows the card to keep progress safe only to a player whose provider does not keep it.
TEST_F(SplashLoginFlow, TheStartScreenSaysWhatTheSignInChanged) {
    const struct {
        const char* provider;
        void (LoginController::*press)();
        // Null means the popup must stay closed. Google signs in with the same "Fay Book" and
        // still expects null, so the name alone does not open it.
        const char* notice;
        bool keepSafeCard;
    } cases[] = {{"guest", &LoginController::LoginWithGuest, nullptr, true},
                 {"facebook", &LoginController::LoginWithFacebook, "You now play as Fay Book, your Facebook name.", false},
                 {"google", &LoginController::LoginWithGoogle, nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider);
        ASSERT_EQ(Launch(), SceneNames::Login);
        StepUntil([] { return false; }, 0.05);
        if (std::string(c.provider) != "guest") Prompt(c.provider, "accept", "Fay Book");
        (Login()->*c.press)();
        ASSERT_TRUE(WaitFor(SceneNames::Start));
        StepUntil([] { return false; }, Popup::AnimationDuration + 0.2);
        // The object must be found in every round, also for a guest; what differs is whether its
        // popup is open.
        Engine::GameObject* notice = Engine::GameObject::Find("Provider Name");
        ASSERT_TRUE(notice);
        Popup* popup = notice->GetComponent<Popup>();
        EXPECT_EQ(popup->IsOpen(), c.notice != nullptr);
        if (c.notice) {
            EXPECT_EQ(popup->Content->FindChild("Message")->GetComponent<Engine::Text>()->text, c.notice);
        }
        E().FindObjectOfType<Tabs::TabControls>()->SelectTab(2);
        StepUntil([] { return false; }, 0.5);
        EXPECT_EQ(Shown("Connect Prompt"), c.keepSafeCard);
        AuthScreen::Logout();
        Restart();
    }
}

TEST_F(SplashLoginFlow, WithoutNetworkTheSplashLandsOnLoginWithTheNetworkMessage) {
    // Remembered at Facebook, then the network goes.
    Prompt("facebook", "accept", "Offline Fan");
    ASSERT_TRUE(Run(AuthScreen::AuthLoginWithFacebook()).has_value());
    Restart();
    Utils::ForceOffline(true);
    SaveData::State().Player.TotalGames = 5;
    SaveData::SaveLocal();
    // Measured in the engine's unscaled time, as the splash's wait is checked in game time, while
    // the limits given to StepUntil are real seconds.
    const double start = E().GetTime().unscaledTime;
    ASSERT_EQ(Launch(), SceneNames::Login);
    const double waited = E().GetTime().unscaledTime - start;
    EXPECT_GE(waited, SplashController::WaitMin);
    EXPECT_LE(waited, SplashController::WaitMax + 1.5) << "the wait, then the one sign-in attempt";
    StepUntil([] { return false; }, 0.05);
    EXPECT_EQ(Visible(), (Parts{"Network Error Message", "Try Again Button", "Play Offline Button"}));

    // Try again goes back through the splash; playing offline keeps the device's progress.
    Login()->TryAgain();
    m_Runner->Step();
    EXPECT_EQ(E().ActiveScene(), SceneNames::Splash);
    ASSERT_TRUE(WaitFor(SceneNames::Login));
    Login()->PlayOffline();
    ASSERT_TRUE(WaitFor(SceneNames::Start));
    EXPECT_EQ(SaveData::State().Player.TotalGames, 5);

    // Nobody remembered: the sign-in buttons give way to the network alert, playing offline stays
    // offered, and the alert's retry says when the network is still away.
    AuthScreen::Logout();
    // Written after Logout, so nothing Logout does to the record can touch it, and different from
    // the earlier 5, so the last check can tell the two apart.
    SaveData::State().Player.TotalGames = 3;
    SaveData::SaveLocal();
    ASSERT_EQ(Launch(), SceneNames::Login);
    StepUntil([] { return false; }, 0.05);
    EXPECT_EQ(Visible(), (Parts{"Play Offline Button", "Sign-in Network Alert"}));
    auto* alert = E().FindObjectOfType<UI::NetworkAlertUI>();
    ASSERT_TRUE(alert);
    alert->TryAgain();
    m_Runner->Step();
    EXPECT_EQ(E().ActiveScene(), SceneNames::Login);
    EXPECT_TRUE(Shown("Still Offline"));
    // Back online, the retry starts over from the splash, which offers the buttons again.
    Utils::ForceOffline(false);
    alert->TryAgain();
    m_Runner->Step();
    EXPECT_EQ(E().ActiveScene(), SceneNames::Splash);
    ASSERT_TRUE(WaitFor(SceneNames::Login));
    StepUntil([] { return false; }, 0.05);
    EXPECT_EQ(Visible(), (Parts{"Buttons"}));

    // The network lost on the screen: a sign-in attempt only says there is no network.
    Utils::ForceOffline(true);
    Login()->LoginWithGuest();
    m_Runner->Step();
    // Unlike the launch without network, the buttons stay and no "Try Again Button" appears;
    // "Loading" is absent because no sign-in is under way.
    EXPECT_EQ(Visible(), (Parts{"Buttons", "Network Error Message", "Play Offline Button"}));
    EXPECT_EQ(SaveData::State().Player.TotalGames, 3);
    EXPECT_FALSE(PlayFab::PlayFabApiService::IsClientLoggedIn());
}

TEST_F(SplashLoginFlow, AnUpdateHoldsTheSplashUntilThePlayerChooses) {
    StoreCurrentVersion("999.0.0");
    // Launch is not used here, as it waits for the splash to end and the popup prevents that, so
    // the scene list is emptied by hand.
    m_Scenes.clear();
    m_Runner->LoadScene(FirstSceneName);
    StepUntil([] { return false; }, 8);
    ASSERT_EQ(E().ActiveScene(), SceneNames::Splash) << "the popup waits for the player";
    auto* splash = E().FindObjectOfType<SplashController>();
    ASSERT_TRUE(splash->UpdateAvailablePopup->IsOpen());
    splash->OpenStoreStore();
    // Equality with a list of one also proves that the link was opened just once; SetUp cleared
    // earlier requests.
    EXPECT_EQ(Platform::LinkOpener::Requests(), std::vector<std::string>{Constants::PlayStoreUrl()});
    // Two taps in one frame, as a player's double tap comes: the second changes nothing.
    Engine::Ref<SplashController> ref(splash);
    // Both taps run in one scheduler callback, so no frame passes between them. The reference is
    // asked again for each tap, since the splash may be gone after the first. The count of one
    // below shows that Login was not loaded twice.
    E().GetScheduler().Invoke(0, [ref] {
        for (int tap = 0; tap < 2; ++tap)
            if (SplashController* s = ref.Get()) s->Skip();
    });
    ASSERT_TRUE(WaitFor(SceneNames::Login));
    EXPECT_EQ(std::count(m_Scenes.begin(), m_Scenes.end(), SceneNames::Login), 1);

    // The same version as the store's: no popup, on after 1 to 2 s.
    StoreCurrentVersion(Platform::StoreUpdateCheck::InstalledVersion());
    EXPECT_EQ(Launch(), SceneNames::Login);
}

}  // namespace
}  // namespace Kestrune::Auth::Testing
