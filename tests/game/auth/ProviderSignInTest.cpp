#include "AuthFixture.h"
#include "game/auth/adapters/GooglePlayGamesAdapter.h"
#include "game/persistence/SaveData.h"

namespace Kestrune::Auth::Testing {
namespace {

using Adapters::GooglePlayGamesAdapter;
using DataPersistence::SaveData;

constexpr const char* FacebookTokenKey = Platform::FacebookClient::AccessTokenKey;

// The provider's own account id for a simulator name, as the Graph service gives it.
std::string ProfileIdOf(AuthTest& test, const std::string& name) {
    const std::string token = test.ProviderCredential("facebook", name);
    httplib::Headers headers{{"Authorization", "Bearer " + token}};
    auto reply = test.m_Backend->Get("/provider/facebook/graph/me?fields=name", headers);
    return reply ? nlohmann::json::parse(reply->body).value("id", "") : "";
}

TEST_F(AuthTest, FacebookSignInMakesAnAccountNamedAfterTheProfile) {
    Prompt("facebook", "accept", "Ada Facebook");
    auto result = Run(AuthScreen::AuthLoginWithFacebook());
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->NewlyCreated);
    EXPECT_EQ(SaveData::State().Player.Name, "Ada Facebook");
    EXPECT_TRUE(AuthScreen::IsLoggedInWithFacebook());
    EXPECT_TRUE(AuthScreen::IsLoggedIn());
    EXPECT_TRUE(HasCredential(FacebookTokenKey));
    EXPECT_EQ(Platform::FacebookClient::LastPermissions(),
              (std::vector<std::string>{"gaming_profile", "user_friends", "gaming_user_picture"}));
    EXPECT_EQ(Platform::PushNotifications::ExternalUserId(), ProfileIdOf(*this, "Ada Facebook"));
    EXPECT_EQ(m_LoginStateChanges, 1);
    Drain();

    // Already signed in at Facebook: no second prompt, same account, which kept the name.
    SaveData::State().Player.Name = "changed here";
    auto again = Run(AuthScreen::AuthLoginWithFacebook());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->PlayFabId, result->PlayFabId);
    EXPECT_FALSE(again->NewlyCreated);
    EXPECT_EQ(SaveData::State().Player.Name, "Ada Facebook") << "the account's title display name";
    EXPECT_EQ(Platform::FacebookClient::PromptCount(), 1);
}

// A prompt that does not sign in: refused, cancelled, never answering, or handing back a
// credential the backend does not accept. Nothing is remembered and no account is reached.
struct FailedPrompt {
    const char* provider;
    const char* outcome;
    const char* credential;
};

void PrintTo(const FailedPrompt& p, std::ostream* os) { *os << p.provider << " " << p.outcome << " " << p.credential; }

class FailedProviderSignIn : public AuthTest, public ::testing::WithParamInterface<FailedPrompt> {};

TEST_P(FailedProviderSignIn, YieldsNoneAndKeepsNoCredential) {
    const FailedPrompt p = GetParam();
    Prompt(p.provider, p.outcome, "", p.credential);
    const bool facebook = std::string(p.provider) == "facebook";
    PlayFab::Testing::LogCapture log;
    // A silent provider must not keep the sign-in waiting: Run fails a task that does not end.
    auto result = Run(facebook ? AuthScreen::AuthLoginWithFacebook() : AuthScreen::AuthLoginWithGooglePlayGames());
    log.Stop();
    EXPECT_FALSE(result.has_value());
    EXPECT_FALSE(PlayFab::PlayFabApiService::IsClientLoggedIn());
    if (std::string(p.credential) == "valid") {
        // Only a credential the provider handed out may be kept, and then the backend decides.
        EXPECT_FALSE(HasCredential(FacebookTokenKey));
        EXPECT_FALSE(HasCredential(GooglePlayGamesAdapter::GoogleServerAuthCode));
        EXPECT_FALSE(AuthScreen::IsLoggedIn());
    }
    EXPECT_EQ(Platform::PushNotifications::LoginCount(), 0);
    // A refusal by the backend is told to the game for Facebook, never for Google Play Games;
    // a prompt that gave nothing tells nobody.
    EXPECT_EQ(m_LoginStateChanges, facebook && std::string(p.credential) != "valid" ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Prompts, FailedProviderSignIn,
                         ::testing::Values(FailedPrompt{"facebook", "refuse", "valid"},
                                           FailedPrompt{"facebook", "cancel", "valid"},
                                           FailedPrompt{"facebook", "silent", "valid"},
                                           FailedPrompt{"facebook", "accept", "forged"},
                                           FailedPrompt{"facebook", "accept", "expired"},
                                           FailedPrompt{"google", "refuse", "valid"},
                                           FailedPrompt{"google", "cancel", "valid"},
                                           FailedPrompt{"google", "silent", "valid"},
                                           FailedPrompt{"google", "accept", "forged"},
                                           FailedPrompt{"google", "accept", "expired"}),
                         [](const auto& info) {
                             return std::string(info.param.provider) + "_" + info.param.outcome + "_" +
                                    info.param.credential;
                         });

TEST_F(AuthTest, AnotherAccountsTokenOrARandomOneReachesNothing) {
    // Another player's Facebook account holds progress; a stolen or made-up token must not reach it.
    Prompt("facebook", "accept", "Victim");
    auto victim = Run(AuthScreen::AuthLoginWithFacebook());
    ASSERT_TRUE(victim.has_value());
    AuthScreen::Logout();
    Drain();

    for (const std::string& token : {std::string("EAA") + std::string(64, 'f'), std::string("not a token")}) {
        Engine::CredentialStore::Current().Set(FacebookTokenKey, token);
        PlayFab::Testing::LogCapture log;
        EXPECT_FALSE(Run(m_Screen->ContinueWithRecoverableLogin()));
        log.Stop();
        EXPECT_FALSE(PlayFab::PlayFabApiService::IsClientLoggedIn());
        EXPECT_NE(AuthenticationManager::PlayFabId(), victim->PlayFabId);
    }
    // A Google code offered as a Facebook token is refused too.
    Engine::CredentialStore::Current().Set(FacebookTokenKey, ProviderCredential("google", "Victim"));
    PlayFab::Testing::LogCapture log;
    EXPECT_FALSE(Run(m_Screen->ContinueWithRecoverableLogin()));
    log.Stop();
    EXPECT_FALSE(PlayFab::PlayFabApiService::IsClientLoggedIn());
}

TEST_F(AuthTest, GooglePlayGamesNewAccountTakesThePlayGamesNameAndIsRememberedAcrossARestart) {
    Prompt("google", "accept", "Grace Play");
    auto first = Run(AuthScreen::AuthLoginWithGooglePlayGames());
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->NewlyCreated);
    EXPECT_EQ(SaveData::State().Player.Name, "Grace Play");
    EXPECT_TRUE(HasCredential(GooglePlayGamesAdapter::GoogleServerAuthCode));
    EXPECT_FALSE(Platform::PushNotifications::ExternalUserId().empty());
    EXPECT_EQ(m_LoginStateChanges, 1);
    Drain();

    // A new process: the stored code stands for the sign-in, no prompt is shown.
    NewProcess();
    AuthScreen::Init();
    Prompt("google", "refuse");
    ASSERT_TRUE(AuthScreen::IsLoggedInWithGooglePlayGames());
    EXPECT_TRUE(Run(m_Screen->ContinueWithRecoverableLogin(false)));
    EXPECT_EQ(AuthenticationManager::PlayFabId(), first->PlayFabId);
    EXPECT_EQ(Platform::PlayGamesPlatform::PromptCount(), 0);
    EXPECT_FALSE(PlayFab::PlayFabManager::IsDataLoaded()) << "no cloud load was asked for";
}

TEST_F(AuthTest, GooglePlayGamesSignOutLeavesThePlatformAuthenticated) {
    Prompt("google", "accept", "Stays");
    ASSERT_TRUE(Run(AuthScreen::AuthLoginWithGooglePlayGames()).has_value());
    AuthScreen::Logout();
    EXPECT_FALSE(HasCredential(GooglePlayGamesAdapter::GoogleServerAuthCode));
    EXPECT_TRUE(AuthScreen::IsLoggedInWithGooglePlayGames()) << "the platform itself is not signed out";
    EXPECT_TRUE(HasCredential(Platform::PlayGamesPlatform::RememberedPlayerKey));

    // At the next start the platform has not authenticated yet: nobody is signed in, and the
    // Google Play Games button signs in again without a prompt.
    NewProcess();
    AuthScreen::Init();
    EXPECT_FALSE(AuthScreen::IsLoggedIn());
    ASSERT_TRUE(Run(AuthScreen::AuthLoginAsGuest()).has_value());
    EXPECT_TRUE(Run(AuthScreen::AuthLinkWithGooglePlayGames()).has_value());
    EXPECT_EQ(Platform::PlayGamesPlatform::PromptCount(), 0);
}

TEST_F(AuthTest, FacebookWinsWhenBothProvidersAreRemembered) {
    Prompt("google", "accept", "Both G");
    auto google = Run(AuthScreen::AuthLoginWithGooglePlayGames());
    Prompt("facebook", "accept", "Both F");
    auto facebook = Run(AuthScreen::AuthLoginWithFacebook());
    ASSERT_TRUE(google && facebook);
    ASSERT_NE(google->PlayFabId, facebook->PlayFabId);
    Drain();
    m_Proxy->Clear();
    EXPECT_TRUE(Run(m_Screen->ContinueWithRecoverableLogin(false)));
    EXPECT_EQ(AuthenticationManager::PlayFabId(), facebook->PlayFabId);
    auto ops = m_Proxy->Operations();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "LoginWithGooglePlayGamesServices"), 0);
}

TEST_F(AuthTest, LinkingFacebookToAGuestKeepsTheAccount) {
    auto guest = Run(AuthScreen::AuthLoginAsGuest());
    ASSERT_TRUE(guest.has_value());
    const std::string guestId = PlayFab::ClientApiTransport::PlayFabId();
    Prompt("facebook", "accept", "Linker");
    ASSERT_TRUE(Run(AuthScreen::AuthLinkWithFacebook()).has_value());
    EXPECT_EQ(SaveData::State().Player.Name, "Linker");
    EXPECT_EQ(m_LoginStateChanges, 2);
    Drain();

    // The next start signs in with Facebook and reaches the guest's account.
    NewProcess();
    AuthScreen::Init();
    EXPECT_TRUE(Run(m_Screen->ContinueWithRecoverableLogin(false)));
    EXPECT_EQ(AuthenticationManager::PlayFabId(), guestId);
}

TEST_F(AuthTest, SilentSignInLoadsTheCloudDataIntoTheRecord) {
    Prompt("facebook", "accept", "Cloudy");
    auto result = Run(AuthScreen::AuthLoginWithFacebook());
    ASSERT_TRUE(result.has_value());
    Drain();
    m_Ticket = result->SessionTicket;
    Backend("AddUserVirtualCurrency", {{"VirtualCurrency", "GM"}, {"Amount", 42}});
    SaveData::Reset();

    EXPECT_TRUE(Run(m_Screen->ContinueWithRecoverableLogin()));
    EXPECT_TRUE(PlayFab::PlayFabManager::IsDataLoaded());
    EXPECT_EQ(SaveData::State().Currency.Gems, Balance("GM"));
    EXPECT_GE(SaveData::State().Currency.Gems, 42);
}

}  // namespace
}  // namespace Kestrune::Auth::Testing
