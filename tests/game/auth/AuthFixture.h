#pragma once
#include <string>

#include "../backend/BackendClientFixture.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/CredentialStore.h"
#include "game/auth/AuthenticationManager.h"
#include "game/backend/GlobalEventsManager.h"
#include "platform/FacebookClient.h"
#include "platform/PlayGamesPlatform.h"
#include "platform/ProviderEndpoint.h"
#include "platform/PushNotifications.h"

namespace Kestrune::Auth::Testing {

// The manager's protected operations, for the tests: a screen that signs in, and nothing more.
class AuthScreen : public AuthenticationManager {
public:
    using AuthenticationManager::AuthLinkWithApple;
    using AuthenticationManager::AuthLinkWithFacebook;
    using AuthenticationManager::AuthLinkWithGooglePlayGames;
    using AuthenticationManager::AuthLoginAsGuest;
    using AuthenticationManager::AuthLoginWithApple;
    using AuthenticationManager::AuthLoginWithFacebook;
    using AuthenticationManager::AuthLoginWithGooglePlayGames;
    using AuthenticationManager::ContinueWithRecoverableLogin;
    using AuthenticationManager::Init;
    using AuthenticationManager::IsLoggedIn;
    using AuthenticationManager::IsLoggedInWithApple;
    using AuthenticationManager::IsLoggedInWithFacebook;
    using AuthenticationManager::IsLoggedInWithGooglePlayGames;
    using AuthenticationManager::IsLoggedInWithGuest;
    using AuthenticationManager::Logout;
};

// The backend client fixture (real local backend on loopback, real stores in a temp folder)
// with the provider stand-ins pointed at the backend's provider simulator, a signing-in screen
// in the scene, and the login-state event counted.
class AuthTest : public PlayFab::Testing::BackendClientTest {
public:
    void SetUp() override {
        BackendClientTest::SetUp();
        ResetProviders();
        // The tap forwards the Client API only; the providers are reached directly.
        Platform::ProviderEndpoint::Configure(DirectUrl());
        m_Screen = Engine::GameObject::Create("Auth Screen")->AddComponent<AuthScreen>();
    }
    void ListenToSession() override {
        BackendClientTest::ListenToSession();
        m_LoginEvents = Shop::GlobalEventsManager::OnLoginStateChanged().Subscribe([this] { ++m_LoginStateChanges; });
    }
    void TearDown() override {
        m_LoginEvents.Unsubscribe();
        BackendClientTest::TearDown();
        ResetProviders();
        Platform::ProviderEndpoint::Configure({});
    }

    // The game starts again on this device: the providers forget this run, and so does the
    // session (sign-in, the client's session and cache); the save record in memory stays.
    void NewProcess() {
        ResetProviders();
        NewClientSession();
    }

    static void ResetProviders() {
        Platform::FacebookClient::Reset();
        Platform::PlayGamesPlatform::Reset();
        Platform::PushNotifications::Reset();
    }

    std::string DirectUrl() const { return "http://127.0.0.1:" + std::to_string(m_Server->Port()); }

    // What the player does at `provider`'s prompt from now on.
    void Prompt(const std::string& provider, const std::string& outcome, const std::string& name = "",
                const std::string& credential = "valid") {
        auto reply = m_Backend->Post("/provider/control",
                                     nlohmann::json{{"provider", provider}, {"outcome", outcome}, {"name", name},
                                                    {"credential", credential}}
                                         .dump(),
                                     "application/json");
        ASSERT_TRUE(reply && reply->status == 200) << (reply ? reply->body : "no reply");
    }

    static bool HasCredential(const std::string& key) { return Engine::CredentialStore::Current().Has(key); }

    AuthScreen* m_Screen = nullptr;
    int m_LoginStateChanges = 0;
    Engine::Subscription m_LoginEvents;
};

}  // namespace Kestrune::Auth::Testing
