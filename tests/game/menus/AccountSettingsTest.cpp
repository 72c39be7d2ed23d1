/*
 * Drives the account flows behind the start screen's settings popup, the Facebook prompt on the
 * profile and push registration. A test usually queues the provider's answer with Prompt, signs in
 * through Run, opens the popup with Open and then checks the popup's panels, the active scene and
 * what AuthScreen reports. Prompt has to come before the sign-in or link that uses its answer.
 * Flows that end in a scene change are awaited with SecondsToSplash. Utils::ForceOffline is a
 * global switch, so tests that turn it on turn it off again before they go on to anything that
 * needs the network.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/auth/AuthFixture.h"
#include "game/common/Constants.h"
#include "game/navigation/SceneNames.h"
#include "game/menus/SettingsPopup.h"
#include "game/widgets/Popup.h"
#include "game/persistence/SaveData.h"
#include "game/scenes/SettingsPopupBuilder.h"
#include "game/services/Utils.h"
#include "platform/LinkOpener.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "game/menus/FacebookLoginAlertUI.h"
#include "game/menus/StartController.h"
#include "game/scenes/ProfileTabBuilder.h"
#include "game/services/FirebaseInit.h"
#include "platform/FirebaseApp.h"

namespace Kestrune::Auth::Testing {
namespace {

using DataPersistence::SaveData;

// The start screen's settings popup against the real local backend and its provider simulator.
class AccountSettingsTest : public AuthTest {
public:
    // The base set-up comes first because the lines below use its runner. The splash is registered
    // with an empty builder: loading it only has to change the active scene, which is what
    // OnSplash compares. Link requests are kept statically, so they are cleared to let a test
    // compare the whole list.
    void SetUp() override {
        AuthTest::SetUp();
        m_Runner->GetEngine().RegisterScene(SceneNames::Splash, [] {});
        Platform::LinkOpener::ClearRequests();
    }
    // Each call builds a new popup and points m_Settings at it; the one before is not destroyed
    // here, so a test that loops must do that itself. The 0.6 virtual seconds give the opening
    // time to finish before anything is checked.
    SettingsPopup& Open() {
        m_Settings = SettingsPopupBuilder::Build(false);
        m_Settings->GetComponent<Popup>()->Open();
        m_Runner->RunFor(0.6);
        return *m_Settings;
    }
    // A null reference counts as not shown, so false means either missing or inactive.
    bool Shown(const Engine::Ref<Engine::GameObject>& g) const { return g && g->ActiveSelf(); }
    bool OnSplash() const { return m_Runner->GetEngine().ActiveScene() == SceneNames::Splash; }
    // Virtual seconds until the splash is loaded (the backend answers meanwhile in real time).
    double SecondsToSplash() {
        // Measured on the engine's clock: a start at 2.0 and a splash at 5.5 give 3.5, however
        // long the backend really took.
        const double start = m_Runner->GetEngine().GetTime().time;
        // ASSERT_TRUE cannot be used in a function that returns a value. After a timeout the
        // failure is recorded and the caller still gets the elapsed time.
        EXPECT_TRUE(StepUntil([this] { return OnSplash(); }, 20));
        return m_Runner->GetEngine().GetTime().time - start;
    }
    SettingsPopup* m_Settings = nullptr;
    // Set by the offline row of EachAccountStateIsDrawn and read once the popup is open, so the
    // popup itself is still built online.
    bool m_Offline = false;
};

TEST_F(AccountSettingsTest, CaptionsFollowTheSignInState) {
    struct Case {
        const char* state;
        // Takes the fixture as an argument because the table's lambdas capture nothing. A failed
        // ASSERT inside one leaves only that lambda, not the test.
        std::function<void(AccountSettingsTest&)> signIn;
        const char* facebook;
        const char* google;
    };
    const Case cases[] = {
        {"guest", [](AccountSettingsTest& t) { ASSERT_TRUE(t.Run(AuthScreen::AuthLoginAsGuest()).has_value()); }, "Connect",
         "Sign in with GooglePlay"},
        {"Facebook",
         [](AccountSettingsTest& t) {
             t.Prompt("facebook", "accept", "Fay Book");
             ASSERT_TRUE(t.Run(AuthScreen::AuthLoginWithFacebook()).has_value());
         },
         "Logout", "Sign in with GooglePlay"},
        {"Google Play Games",
         [](AccountSettingsTest& t) {
             t.Prompt("google", "accept", "Gia Play");
             ASSERT_TRUE(t.Run(AuthScreen::AuthLoginWithGooglePlayGames()).has_value());
         },
         "Connect", "Sign out from GooglePlay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Without this the sign-in of the previous row would carry over into the next one.
        AuthScreen::Logout();
        c.signIn(*this);
        SettingsPopup& s = Open();
        EXPECT_EQ(s.FBLoginButtonText->text, c.facebook);
        EXPECT_EQ(s.SignInWithGoogleText->text, c.google);
        EXPECT_TRUE(s.SignInWithGoogleButton->GetGameObject().ActiveSelf());
        EXPECT_FALSE(s.SignInWithAppleButton->GetGameObject().ActiveSelf()) << "Apple only on the iPhone";
        EXPECT_FALSE(Shown(s.FullScreenLoading));
        EXPECT_FALSE(Shown(s.NetworkError));
        // The old popup goes, and the engine gets a frame to finish with it, before the next row
        // builds its own.
        Engine::GameObject::Destroy(&s.GetGameObject());
        m_Runner->Step();
    }
}

TEST_F(AccountSettingsTest, TheFacebookEntryOfAFacebookPlayerOnlyAsksToSignOut) {
    Prompt("facebook", "accept", "Fay Book");
    ASSERT_TRUE(Run(AuthScreen::AuthLoginWithFacebook()).has_value());
    SettingsPopup& s = Open();
    s.ToggleFacebook();
    m_Runner->RunFor(0.6);
    EXPECT_TRUE(s.ConfirmPopup->IsOpen());
    EXPECT_FALSE(Shown(s.FullScreenLoading));
    EXPECT_TRUE(AuthScreen::IsLoggedInWithFacebook()) << "nothing changes before the player confirms";
    // A confirmed sign-out reaches the splash within about 4 seconds, so 5 quiet seconds show that
    // none was started behind the confirmation.
    m_Runner->RunFor(5);
    EXPECT_FALSE(OnSplash());
}

TEST_F(AccountSettingsTest, ConnectingLinksTheProviderAndStartsAgainFromTheSplash) {
    ASSERT_TRUE(Run(AuthScreen::AuthLoginAsGuest()).has_value());
    SettingsPopup& s = Open();
    // Queued after the guest sign-in and before the toggle, which starts the link at once and
    // needs the answer ready.
    Prompt("google", "accept", "Gia Link");
    s.ToggleGoogle();
    EXPECT_TRUE(Shown(s.FullScreenLoading));
    // Only the arrival matters here, so the measured time is dropped.
    SecondsToSplash();
    EXPECT_TRUE(AuthScreen::IsLoggedInWithGooglePlayGames());
}

TEST_F(AccountSettingsTest, WithoutNetworkLinkingAndDeletingOnlySayNoNetwork) {
    ASSERT_TRUE(Run(AuthScreen::AuthLoginAsGuest()).has_value());
    SettingsPopup& s = Open();
    Utils::ForceOffline(true);
    // Pointers to members let one body check all three actions, each of which must stop before it
    // sends anything.
    for (auto action : {&SettingsPopup::ToggleFacebook, &SettingsPopup::ToggleGoogle, &SettingsPopup::DeleteAccount}) {
        // The notice is hidden and the recorded operations are cleared for each action; otherwise
        // the first action's notice would satisfy the check for the other two.
        s.NetworkError->SetActive(false);
        m_Proxy->Clear();
        (s.*action)();
        m_Runner->RunFor(0.2);
        EXPECT_TRUE(Shown(s.NetworkError));
        EXPECT_FALSE(Shown(s.FullScreenLoading));
        EXPECT_TRUE(m_Proxy->Operations().empty());
    }
    Utils::ForceOffline(false);
    // Back online, this gives a wrongly scheduled action time to show itself. Deletion is the
    // slowest flow at about 7 seconds, so 8 covers it.
    m_Runner->RunFor(8);
    EXPECT_FALSE(OnSplash());
    EXPECT_TRUE(AuthScreen::IsLoggedInWithGuest());
}

TEST_F(AccountSettingsTest, SigningOutWaitsThenClearsProgressAndShowsTheSplash) {
    ASSERT_TRUE(Run(AuthScreen::AuthLoginAsGuest()).has_value());
    SaveData::State().Player.TotalGames = 12;
    // Writes a local record first, so that its absence at the end proves it was removed and not
    // that it never existed.
    SaveData::SaveLocal();
    SettingsPopup& s = Open();
    s.ConfirmLogout();
    EXPECT_TRUE(Shown(s.FullScreenLoading)) << "covers the popup at once";
    double waited = SecondsToSplash();
    // The wait must lie between 3 and 4 virtual seconds. The 0.05 on either side allows for whole
    // frames, so 2.95 to 4.05 passes.
    EXPECT_GE(waited, 3.0 - 0.05);
    EXPECT_LE(waited, 4.0 + 0.05);
    EXPECT_FALSE(AuthScreen::IsLoggedInWithGuest());
    EXPECT_FALSE(SaveData::HasLocal()) << "the local progress record is gone";
}

TEST_F(AccountSettingsTest, DeletingRemovesTheAccountFromTheBackendAndSignsOut) {
    auto guest = Run(AuthScreen::AuthLoginAsGuest());
    ASSERT_TRUE(guest.has_value());
    // Kept before the deletion so that the backend can be asked about the same account again once
    // the player is signed out.
    m_Ticket = guest->Token;
    ASSERT_TRUE(Backend("GetUserInventory").contains("data")) << "the account exists";
    SaveData::SaveLocal();
    SettingsPopup& s = Open();
    s.DeleteAccount();
    EXPECT_TRUE(Shown(s.FullScreenLoading));
    double waited = SecondsToSplash();
    // Only a lower limit, 6.95 seconds, is checked; the upper one is the timeout inside
    // SecondsToSplash.
    EXPECT_GE(waited, 7.0 - 0.05);
    EXPECT_FALSE(Backend("GetUserInventory").contains("data")) << "the account is gone on the backend";
    EXPECT_FALSE(AuthScreen::IsLoggedInWithGuest());
    EXPECT_FALSE(SaveData::HasLocal());
}

TEST_F(AccountSettingsTest, AFailedDeletionStillSignsOut) {
    ASSERT_TRUE(Run(AuthScreen::AuthLoginAsGuest()).has_value());
    SettingsPopup& s = Open();
    // The address changes only after the guest sign-in, which needs a working backend. From here
    // on nothing listens at the other end, so the deletion request fails while the rest of the
    // flow must still run.
    PlayFab::BackendConfig::Configure("http://127.0.0.1:" + std::to_string(PlayFab::Testing::ClosedPort()), "KESTRUNE");
    PlayFab::Testing::LogCapture log;
    s.DeleteAccount();
    SecondsToSplash();
    log.Stop();
    EXPECT_FALSE(AuthScreen::IsLoggedInWithGuest());
    EXPECT_FALSE(SaveData::HasLocal());
}

TEST_F(AccountSettingsTest, LinksAskForTheGamesPages) {
    SettingsPopup& s = Open();
    s.OpenFacebookUrl();
    s.OpenInstagramUrl();
    s.OpenYoutubeUrl();
    s.OpenPrivacyUrl();
    // Compares the whole list, so a missing, repeated or reordered request fails too.
    EXPECT_EQ(Platform::LinkOpener::Requests(), (std::vector<std::string>{Constants::FacebookUrl(), Constants::InstagramUrl(),
                                                                          Constants::YoutubeUrl(), Constants::PrivacyPolicyUrl()}));
    // With a start position of 0, rfind can match only at the beginning, which makes this a
    // "starts with" test; any other address gives npos.
    for (const std::string& url : Platform::LinkOpener::Requests()) EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
}

// The first variable that is set and not empty wins; an empty one counts as unset. With only
// KESTRUNE_SOURCE_DIR=/src the result is /src/out/screenshots, and with neither it is a folder
// under the system's temporary directory.
std::filesystem::path ScreenshotDir() {
    if (const char* d = std::getenv("KESTRUNE_SCREENSHOT_DIR"); d && *d) return d;
    if (const char* s = std::getenv("KESTRUNE_SOURCE_DIR"); s && *s) return std::filesystem::path(s) / "out/screenshots";
    return std::filesystem::temp_directory_path() / "kestrune-screenshots";
}

// The popup as each kind of player sees it, drawn offscreen for review.
TEST_F(AccountSettingsTest, EachAccountStateIsDrawn) {
    auto renderer = std::make_unique<Engine::OffscreenRenderer>(540, 960);
    // Ownership moves to RenderService below, so this plain pointer is kept for saving the
    // pictures. It may be used only until SetRenderer(nullptr) at the end of the test.
    Engine::OffscreenRenderer* off = renderer.get();
    ASSERT_TRUE(off->Ok()) << off->Error();
    Engine::RenderService::Get().SetRenderer(std::move(renderer));
    struct Case {
        const char* file;
        std::function<void(AccountSettingsTest&)> prepare;
    };
    const Case cases[] = {
        {"settings_guest.png", [](AccountSettingsTest& t) { ASSERT_TRUE(t.Run(AuthScreen::AuthLoginAsGuest()).has_value()); }},
        {"settings_facebook.png",
         [](AccountSettingsTest& t) {
             t.Prompt("facebook", "accept", "Fay Book");
             ASSERT_TRUE(t.Run(AuthScreen::AuthLoginWithFacebook()).has_value());
         }},
        {"settings_google_play_games.png",
         [](AccountSettingsTest& t) {
             t.Prompt("google", "accept", "Gia Play");
             ASSERT_TRUE(t.Run(AuthScreen::AuthLoginWithGooglePlayGames()).has_value());
         }},
        {"settings_offline.png", [](AccountSettingsTest& t) { t.m_Offline = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        AuthScreen::Logout();
        c.prepare(*this);
        Engine::GameObject* back = Engine::UiBuilder::MakeCanvas("Backdrop", -1);
        Engine::UiBuilder::MakeFill(back, "Background", Engine::UiTheme::Background(), Engine::Color::White());
        SettingsPopup& s = Open();
        // The offline picture needs the network notice, which appears only after an action fails.
        // The network comes back before the next frame is drawn and the flag is cleared, so
        // neither reaches a later row; the notice stays up for the picture.
        if (m_Offline) {
            Utils::ForceOffline(true);
            s.ToggleFacebook();
            m_Runner->Step();
            EXPECT_TRUE(Shown(s.NetworkError));
            Utils::ForceOffline(false);
            m_Offline = false;
        }
        // One more frame, so that the saved picture holds the state reached above.
        m_Runner->Step();
        std::filesystem::create_directories(ScreenshotDir());
        EXPECT_TRUE(off->SavePng(ScreenshotDir() / c.file)) << off->Error();
        Engine::GameObject::Destroy(&s.GetGameObject());
        Engine::GameObject::Destroy(back);
        m_Runner->Step();
    }
    Engine::RenderService::Get().SetRenderer(nullptr);
}

// The Facebook prompt on the profile: only a Facebook player sees what it guards.
TEST_F(AccountSettingsTest, TheFacebookPromptGuardsItsPanel) {
    // Builds the profile tab between BeginConstruction and EndConstruction, then steps once so
    // that the prompt has settled before its panels are read. It is called again after the sign-in
    // because the panels are checked on a newly built prompt.
    auto build = [this] {
        m_Runner->GetEngine().BeginConstruction();
        Engine::GameObject* canvas = Engine::UiBuilder::MakeCanvas("Canvas");
        ProfileTabBuilder::Build(Engine::UiBuilder::MakeNode(canvas, "Profile", {0, 0}, {1080, 1480}));
        m_Runner->GetEngine().EndConstruction();
        m_Runner->Step();
        return m_Runner->GetEngine().FindObjectOfType<UI::FacebookLoginAlertUI>();
    };
    ASSERT_TRUE(Run(AuthScreen::AuthLoginAsGuest()).has_value());
    UI::FacebookLoginAlertUI* alert = build();
    EXPECT_FALSE(Shown(alert->Products));
    EXPECT_TRUE(Shown(alert->LoginAlert));
    EXPECT_EQ(alert->FBLoginButtonText->text, "Login with");

    Utils::ForceOffline(true);
    alert->LoginWithFacebook();
    EXPECT_TRUE(Shown(alert->NetworkError));
    EXPECT_EQ(alert->FBLoginButtonText->text, "Login with") << "back to normal at once";
    EXPECT_TRUE(alert->FacebookButton->interactable);
    Utils::ForceOffline(false);

    Prompt("facebook", "accept", "Fay Connect");
    alert->LoginWithFacebook();
    // While the login is pending the caption changes and the button is locked, which keeps a
    // second tap from starting another login.
    EXPECT_EQ(alert->FBLoginButtonText->text, "Loading...");
    EXPECT_FALSE(alert->FacebookButton->interactable);
    SecondsToSplash();
    EXPECT_TRUE(AuthScreen::IsLoggedInWithFacebook());

    UI::FacebookLoginAlertUI* again = build();
    EXPECT_TRUE(Shown(again->Products));
    EXPECT_FALSE(Shown(again->LoginAlert));
}

// Push registration from the start screen: only with a backend id and a token, once a session.
TEST_F(AccountSettingsTest, TheStartScreenRegistersForPushOnlyWithAnIdAndAToken) {
    // One visit to the start screen: forgets earlier operations, adds the controller, lets its
    // requests finish and counts the registrations among them. The comparison yields 0 or 1, so
    // operations {other, registration} give 1.
    auto visit = [this] {
        m_Proxy->Clear();
        Engine::GameObject::Create("Start")->AddComponent<Controllers::StartController>();
        Drain();
        int n = 0;
        for (const auto& op : m_Proxy->Operations()) n += op == "AndroidDevicePushNotificationRegistration";
        return n;
    };
    // The token arrives as in the game: from the messaging start-up, stored in a frame.
    auto tokenArrives = [this] {
        FirebaseInit::Instance()->Init();
        // The token is fetched in the background; stepping before that work is done could find
        // nothing to store.
        Platform::FirebaseApp::WaitForBackgroundWork();
        m_Runner->Step();
        ASSERT_FALSE(FirebaseInit::Token().empty());
    };
    ASSERT_TRUE(Run(AuthScreen::AuthLoginAsGuest()).has_value());
    tokenArrives();
    // The four visits cover token without id, id without token, both, and both once more; only the
    // third may register.
    EXPECT_EQ(visit(), 0) << "a guest has no id here";
    EXPECT_FALSE(Controllers::StartController::IsPushRegistered());

    AuthScreen::Logout();
    Prompt("google", "accept", "Pia Push");
    ASSERT_TRUE(Run(AuthScreen::AuthLoginWithGooglePlayGames()).has_value());
    ASSERT_TRUE(Run(m_Screen->ContinueWithRecoverableLogin(false)));
    ASSERT_FALSE(AuthenticationManager::PlayFabId().empty());
    // The token from the guest part would otherwise still be there, and the id would not be tested
    // alone.
    FirebaseInit::ClearTokenForTesting();
    EXPECT_EQ(visit(), 0) << "no token yet";
    tokenArrives();
    EXPECT_EQ(visit(), 1);
    EXPECT_EQ(visit(), 0) << "once per session";
}

}  // namespace
}  // namespace Kestrune::Auth::Testing
