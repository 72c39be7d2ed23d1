/*
 * Tests the sign-in manager on the paths where no provider completes a sign-in: guest accounts,
 * links attempted while signed out, logout, and a remembered Apple token. The fixture has already
 * put one screen in the scene and counts login-state events. The tests run operations to their end
 * with Run, then check that counter, the credential store, the saved record or the operations the
 * proxy recorded. State carries over between the steps of a test, so the counter and the proxy's
 * list are cleared where only later activity matters.
 */
#include "AuthFixture.h"
#include "game/auth/adapters/AppleLoginAdapter.h"
#include "game/auth/adapters/GooglePlayGamesAdapter.h"
#include "game/persistence/SaveData.h"

namespace Kestrune::Auth::Testing {
namespace {

using DataPersistence::SaveData;

TEST_F(AuthTest, AdaptersAreMadeOnceInRegistrationOrder) {
    const auto& adapters = AuthenticationManager::Adapters();
    // Asserted, not just expected, because the casts below index up to 3.
    ASSERT_EQ(adapters.size(), 4u);
    auto* second = Engine::GameObject::Create("Another Screen")->AddComponent<AuthScreen>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(AuthenticationManager::Adapters(), adapters) << "a second screen must not make new adapters";
    EXPECT_NE(dynamic_cast<Adapters::AppleLoginAdapter*>(adapters[1]), nullptr);
    EXPECT_NE(dynamic_cast<Adapters::GooglePlayGamesAdapter*>(adapters[3]), nullptr);
}

TEST_F(AuthTest, GuestSignInIsAnAccountButNotARecoverableSignIn) {
    auto response = Run(AuthScreen::AuthLoginAsGuest());
    ASSERT_TRUE(response.has_value());
    EXPECT_FALSE(response->Token.empty()) << "the guest's token is the backend's ticket";
    EXPECT_TRUE(response->Id.empty());
    EXPECT_TRUE(AuthScreen::IsLoggedInWithGuest());
    EXPECT_FALSE(AuthScreen::IsLoggedIn()) << "a guest is sent to the login screen at every start";
    EXPECT_EQ(m_LoginStateChanges, 1);

    // The guest sign-in made requests of its own; they are dropped so that the empty list below
    // speaks for the silent attempt alone.
    m_Proxy->Clear();
    EXPECT_FALSE(Run(m_Screen->ContinueWithRecoverableLogin()));
    EXPECT_TRUE(m_Proxy->Operations().empty()) << "no silent sign-in without a remembered provider";
    EXPECT_TRUE(AuthenticationManager::PlayFabId().empty());
}

TEST_F(AuthTest, GuestSignInWithoutABackendYieldsNoneAndStillRaisesTheEvent) {
    // The address is replaced after SetUp, so it is the sign-in request itself that fails.
    PlayFab::BackendConfig::Configure("http://127.0.0.1:" + std::to_string(PlayFab::Testing::ClosedPort()), "KESTRUNE");
    PlayFab::Testing::LogCapture log;
    EXPECT_FALSE(Run(AuthScreen::AuthLoginAsGuest()).has_value());
    auto lines = log.Stop();
    EXPECT_FALSE(AuthScreen::IsLoggedInWithGuest());
    EXPECT_EQ(m_LoginStateChanges, 1);
    // One captured line at level "exception" is enough, whatever else was logged.
    bool reported = false;
    for (const auto& l : lines) reported |= l.Level == "exception";
    EXPECT_TRUE(reported) << log.Raw();
}

// Nobody has signed in here, so each link has to give up before it reaches a prompt, and without
// raising the event.
TEST_F(AuthTest, LinksNeedASignedInClientAndAskNoProvider) {
    EXPECT_FALSE(Run(AuthScreen::AuthLinkWithFacebook()).has_value());
    EXPECT_FALSE(Run(AuthScreen::AuthLinkWithGooglePlayGames()).has_value());
    EXPECT_FALSE(Run(AuthScreen::AuthLinkWithApple()));
    EXPECT_EQ(Platform::FacebookClient::PromptCount(), 0);
    EXPECT_EQ(Platform::PlayGamesPlatform::PromptCount(), 0);
    EXPECT_EQ(m_LoginStateChanges, 0);
}

TEST_F(AuthTest, LogoutSignsEveryProviderOutAndForgetsTheRecord) {
    ASSERT_TRUE(Run(AuthScreen::AuthLoginAsGuest()).has_value());
    // Planting the token in the store is enough for IsLoggedInWithApple; with the guest session,
    // Logout now has two sign-ins to undo.
    Engine::CredentialStore::Current().Set(Adapters::AppleLoginAdapter::AppleIdTokenKey, "eyJ-remembered");
    SaveData::State().Player.TotalGames = 7;
    SaveData::SaveLocal();
    ASSERT_TRUE(AuthScreen::IsLoggedInWithApple());
    // The guest sign-in has already raised the event. Counting from 0 shows that Logout raises it
    // once, not once per provider.
    m_LoginStateChanges = 0;

    AuthScreen::Logout();
    EXPECT_FALSE(AuthScreen::IsLoggedInWithGuest());
    EXPECT_FALSE(AuthScreen::IsLoggedInWithApple());
    EXPECT_FALSE(HasCredential(Adapters::AppleLoginAdapter::AppleIdTokenKey));
    EXPECT_FALSE(SaveData::HasLocal());
    EXPECT_EQ(m_LoginStateChanges, 1);

    // With nobody signed in it still forgets the record and tells the game.
    SaveData::SaveLocal();
    // The counter is not reset, so going from 1 to 2 means one event for this call.
    AuthScreen::Logout();
    EXPECT_FALSE(SaveData::HasLocal());
    EXPECT_EQ(m_LoginStateChanges, 2);
}

}  // namespace
}  // namespace Kestrune::Auth::Testing

namespace Kestrune::Auth::Testing {
namespace {

TEST_F(AuthTest, ARememberedAppleSignInCannotBeRepeatedOnThisPlatform) {
    Engine::CredentialStore::Current().Set(Adapters::AppleLoginAdapter::AppleIdTokenKey, "eyJ-from-another-platform");
    ASSERT_TRUE(AuthScreen::IsLoggedIn()) << "a stored identity token counts as signed in";
    m_Proxy->Clear();
    EXPECT_FALSE(Run(m_Screen->ContinueWithRecoverableLogin()));
    EXPECT_TRUE(m_Proxy->Operations().empty()) << "Sign in with Apple yields nothing here, so no backend login";
    // Asking for the Apple login directly yields nothing either, and neither attempt raises the
    // event.
    EXPECT_FALSE(Run(m_Screen->AuthLoginWithApple()).has_value());
    EXPECT_EQ(m_LoginStateChanges, 0);
}

}  // namespace
}  // namespace Kestrune::Auth::Testing
