/*
 * Runs sign-in, linking and logout against the provider adapters and the backend, with the
 * adapters, account id and cancel state kept in one session record that all instances share. A
 * typical sign-in takes an attempt number, awaits the adapter, passes the answer through Dropped,
 * trades the token for a backend account, then stores the name in FinalizeRecoverableLogin before
 * raising the state event. Operations reach the adapters through Ready, which builds them on first
 * use, while the plain accessors read State and may find nothing yet.
 */
#include "game/auth/AuthenticationManager.h"

#include "engine/async/Routine.h"
#include "game/auth/FacebookSDKHelper.h"
#include "game/auth/ProviderNameNotice.h"
#include "game/auth/adapters/AppleLoginAdapter.h"
#include "game/auth/adapters/FacebookLoginAdapter.h"
#include "game/auth/adapters/GooglePlayGamesAdapter.h"
#include "game/auth/adapters/GuestLoginAdapter.h"
#include "game/backend/GlobalEventsManager.h"
#include "game/backend/PendingMatches.h"
#include "game/backend/PlayFabApiService.h"
#include "game/backend/PlayFabManager.h"
#include "game/common/Constants.h"
#include "game/persistence/SaveData.h"
#include "game/services/Logger.h"
#include "game/session/Session.h"
#include "platform/PushNotifications.h"

namespace Kestrune::Auth {

using Adapters::IAuthAdapter;
using Adapters::IRecoverableLogin;
using Adapters::IUpdatableAuthAdapter;
using DataPersistence::SaveData;
using PlayFab::LinkFacebookAccountResult;
using PlayFab::LoginResult;
using PlayFab::PlayFabApiService;

// Defined here, so the header needs no adapter headers. The unique_ptrs own the adapters; the
// vector holds raw pointers to the same objects and fixes their visiting order, so replacing an
// adapter means refilling the vector.
struct AuthenticationManager::AdapterSet {
    std::unique_ptr<Adapters::FacebookLoginAdapter> m_FacebookLoginAdapter;
    std::unique_ptr<Adapters::GuestLoginAdapter> m_GuestLoginAdapter;
    std::unique_ptr<Adapters::AppleLoginAdapter> m_AppleLoginAdapter;
    std::unique_ptr<Adapters::GooglePlayGamesAdapter> m_GooglePlayGamesAdapter;
    std::vector<IAuthAdapter*> Adapters;
    bool m_IsInitialized = false;
    std::string PlayFabId;
    // Bumped by the screen's Cancel: an answer to an older attempt is dropped.
    int Attempt = 0;
    bool LastCancelled = false;
};

namespace {
void Report(const std::exception& e, const char* operation) {
    Logger::LogException(Exception::From(e, "Kestrune.Auth", std::string("AuthenticationManager::") + operation));
}

bool LoggedIn(IAuthAdapter* adapter) { return adapter && adapter->IsLoggedIn(); }
}  // namespace

AuthenticationManager::AdapterSet& AuthenticationManager::State() { return Session::Current().Get<AdapterSet>(); }

const std::string& AuthenticationManager::PlayFabId() { return State().PlayFabId; }

const std::vector<IAuthAdapter*>& AuthenticationManager::Adapters() { return State().Adapters; }

void AuthenticationManager::Awake() { Init(); }

void AuthenticationManager::Update() {
    // Off except during AuthLoginWithApple, so ordinary frames skip the casts below.
    if (!m_CheckForUpdates) return;
    for (IAuthAdapter* adapter : State().Adapters)
        if (auto* updatable = dynamic_cast<IUpdatableAuthAdapter*>(adapter)) updatable->Update();
}

// Runs from both Awake and Ready, so repeat calls are normal and must leave existing adapters
// alone: a rebuild would destroy objects that a waiting LoginAsync or a held pointer still uses.
void AuthenticationManager::Init() {
    AdapterSet& s = State();
    if (s.m_IsInitialized) return;
    s.m_FacebookLoginAdapter = std::make_unique<Adapters::FacebookLoginAdapter>();
    s.m_GuestLoginAdapter = std::make_unique<Adapters::GuestLoginAdapter>();
    s.m_AppleLoginAdapter = std::make_unique<Adapters::AppleLoginAdapter>();
    s.m_GooglePlayGamesAdapter = std::make_unique<Adapters::GooglePlayGamesAdapter>();
    s.Adapters = {s.m_FacebookLoginAdapter.get(), s.m_AppleLoginAdapter.get(), s.m_GuestLoginAdapter.get(),
                  s.m_GooglePlayGamesAdapter.get()};
    // Set last, so an exception while building leaves the flag false and the next call starts
    // over.
    s.m_IsInitialized = true;
}

AuthenticationManager::AdapterSet& AuthenticationManager::Ready() {
    // An operation asked before any screen came to life still finds its adapters.
    Init();
    return State();
}

bool AuthenticationManager::IsLoggedIn() {
    for (IAuthAdapter* adapter : Ready().Adapters)
        if (dynamic_cast<IRecoverableLogin*>(adapter) && adapter->IsLoggedIn()) return true;
    return false;
}

bool AuthenticationManager::IsLoggedInWithFacebook() { return LoggedIn(Ready().m_FacebookLoginAdapter.get()); }
bool AuthenticationManager::IsLoggedInWithApple() { return LoggedIn(Ready().m_AppleLoginAdapter.get()); }
bool AuthenticationManager::IsLoggedInWithGuest() { return LoggedIn(Ready().m_GuestLoginAdapter.get()); }
bool AuthenticationManager::IsLoggedInWithGooglePlayGames() { return LoggedIn(Ready().m_GooglePlayGamesAdapter.get()); }

// Gives the backend's title name of an account that already existed, or the default when a part of
// the payload is absent or the name is empty: "Ada" stays "Ada", "" becomes the default. A newly
// created account also yields the default, so the sign-ins use the provider's name for those
// instead.
std::string AuthenticationManager::GetDisplayName(const std::optional<LoginResult>& result) {
    std::optional<std::string> name;
    if (result && !result->NewlyCreated) {
        const auto& payload = result->InfoResultPayload;
        if (payload && payload->AccountInfo && payload->AccountInfo->TitleInfo)
            name = payload->AccountInfo->TitleInfo->DisplayName;
    }
    if (!name || name->empty()) return Constants::DefaultPlayerName();
    return *name;
}

// A plain function, not a coroutine: the name is saved and the push login made during the call,
// and only the backend rename is in the returned task. Taking id by reference is enough because it
// is not read after the return.
Engine::Task<void> AuthenticationManager::FinalizeRecoverableLogin(std::string displayName, const std::string& id) {
    if (displayName.empty()) displayName = Constants::DefaultPlayerName();
    SaveData::State().Player.Name = displayName;
    SaveData::SaveLocal();
    // A provider that gives no player id has nobody to name to the push service.
    if (IsLoggedIn() && !id.empty()) Platform::PushNotifications::Login(id);
    return PlayFabApiService::UpdateDisplayName(displayName);
}

// Only the first remembered provider in the chain is tried: with Facebook and Google Play Games
// both signed in, a failed Facebook login ends in false and Google is not asked. False can also
// mean that the account login worked but the cloud data did not load; PlayFabId is then already
// set.
Engine::Task<bool> AuthenticationManager::ContinueWithRecoverableLogin(bool loadDataFromCloud) {
    try {
        std::optional<LoginResult> result;
        if (IsLoggedInWithFacebook())
            result = co_await AuthLoginWithFacebook();
        else if (IsLoggedInWithApple())
            result = co_await AuthLoginWithApple();
        else if (IsLoggedInWithGooglePlayGames())
            result = co_await AuthLoginWithGooglePlayGames();
        else
            co_return false;
        if (!result) co_return false;
        State().PlayFabId = result->PlayFabId;
        if (!loadDataFromCloud) {
            // Signed in again: what the device did meanwhile goes to the server.
            (void)Engine::Spawn(PlayFab::PendingMatches::SettleAll());
            co_return true;
        }
        auto data = co_await PlayFab::PlayFabManager::LoadData();
        // Pending matches are settled only once the cloud data has arrived; the result does not
        // wait for the spawned task.
        if (data) (void)Engine::Spawn(PlayFab::PendingMatches::SettleAll());
        co_return data.has_value();
    } catch (const std::exception& e) {
        Report(e, "ContinueWithRecoverableLogin");
        co_return false;
    }
}

// Returns the current number without raising it; only CancelSignIn does that. Call it before
// awaiting the provider, so that a Cancel during the wait makes the numbers differ.
int AuthenticationManager::BeginAttempt() {
    AdapterSet& s = Ready();
    s.LastCancelled = false;
    return s.Attempt;
}

// Tells whether the player cancelled while the provider was asked. With attempt 3 taken at the
// start, one Cancel makes the shared count 4, so the answer is dropped, even a successful one. If
// the numbers match, only a cancel at the prompt drops it. A refusal or failure returns false, so
// callers that need the answer still test for an empty one.
bool AuthenticationManager::Dropped(IAuthAdapter* adapter, const AuthResult& answer, int attempt) {
    AdapterSet& s = Ready();
    if (s.Attempt == attempt && !answer.WasCancelled()) return false;
    s.LastCancelled = true;
    // A provider that signed in after the Cancel would sign the player in silently at the next
    // start: it forgets that sign-in.
    if (adapter && answer && s.Attempt != attempt) adapter->Logout();
    return true;
}

// Does not stop the adapter's running request; it only outdates the attempt number. The flag is
// set at once, so the screen need not wait for the provider to read it.
void AuthenticationManager::CancelSignIn() {
    AdapterSet& s = Ready();
    ++s.Attempt;
    s.LastCancelled = true;
}

bool AuthenticationManager::LastSignInCancelled() { return Ready().LastCancelled; }

Engine::Task<std::optional<AuthResponse>> AuthenticationManager::AuthLoginAsGuest() {
    try {
        const int attempt = BeginAttempt();
        auto response = co_await Ready().m_GuestLoginAdapter->LoginAsync();
        // No adapter is passed, so a guest answer that comes after a Cancel is dropped without a
        // logout. An empty answer that was no cancel passes on: the event is raised and none is
        // returned.
        if (Dropped(nullptr, response, attempt)) co_return std::nullopt;
        InvokeOnLoginStateChanged();
        co_return response;
    } catch (const std::exception& e) {
        Report(e, "AuthLoginAsGuest");
        co_return std::nullopt;
    }
}

Engine::Task<std::optional<LoginResult>> AuthenticationManager::AuthLoginWithFacebook() {
    try {
        // Awaited inside the try so that exceptions from the inner coroutine arrive here;
        // returning its task directly would carry them past the handler.
        co_return co_await LoginWithFacebook();
    } catch (const std::exception& e) {
        Report(e, "AuthLoginWithFacebook");
        co_return std::nullopt;
    }
}

Engine::Task<std::optional<LoginResult>> AuthenticationManager::LoginWithFacebook() {
    if (!FacebookSDKHelper::IsInitialized() && !co_await FacebookSDKHelper::InitAsync()) co_return std::nullopt;
    const int attempt = BeginAttempt();
    auto response = co_await Ready().m_FacebookLoginAdapter->LoginAsync();
    // Dropped comes first in the condition so that a cancelled prompt, which has no answer, is
    // still recorded in LastCancelled.
    if (Dropped(Ready().m_FacebookLoginAdapter.get(), response, attempt) || !response) co_return std::nullopt;
    auto result = co_await PlayFabApiService::LoginWithFacebookAsync(response->Token);
    if (result) {
        auto profile = co_await FacebookSDKHelper::GetProfileAsync();
        // A new account takes its name from the profile, so a missing one ends the login before
        // anything is saved, and the dereference below is valid. For an existing account the
        // profile only supplies the push id and may be absent.
        if (result->NewlyCreated && !profile)
            throw std::runtime_error("A new account was made with Facebook but its profile could not be read");
        // Named first: gcc frees a temporary of a co_await expression twice.
        std::string displayName = result->NewlyCreated ? profile->name : GetDisplayName(result);
        std::string id = profile ? profile->id : std::string();
        co_await FinalizeRecoverableLogin(displayName, id);
    }
    // Reached without a backend account too, so listeners must not take the event as proof of a
    // login.
    InvokeOnLoginStateChanged();
    co_return result;
}

Engine::Task<std::optional<LinkFacebookAccountResult>> AuthenticationManager::AuthLinkWithFacebook() {
    try {
        co_return co_await LinkWithFacebook();
    } catch (const std::exception& e) {
        Report(e, "AuthLinkWithFacebook");
        co_return std::nullopt;
    }
}

Engine::Task<std::optional<LinkFacebookAccountResult>> AuthenticationManager::LinkWithFacebook() {
    // Linking attaches the provider to the account in use, so without a backend session it stops
    // before any prompt appears.
    if (!PlayFabApiService::IsClientLoggedIn()) co_return std::nullopt;
    if (!FacebookSDKHelper::IsInitialized() && !co_await FacebookSDKHelper::InitAsync()) co_return std::nullopt;
    const int attempt = BeginAttempt();
    auto response = co_await Ready().m_FacebookLoginAdapter->LoginAsync();
    if (Dropped(Ready().m_FacebookLoginAdapter.get(), response, attempt) || !response) co_return std::nullopt;
    auto result = co_await PlayFabApiService::LinkWithFacebookAsync(response->Token);
    if (result) {
        auto profile = co_await FacebookSDKHelper::GetProfileAsync();
        std::string name = profile ? profile->name : std::string();
        std::string id = profile ? profile->id : std::string();
        co_await FinalizeRecoverableLogin(name, id);
        if (!name.empty()) ProviderNameNotice::Post(name, "Facebook");
    }
    InvokeOnLoginStateChanged();
    co_return result;
}

Engine::Task<std::optional<LoginResult>> AuthenticationManager::AuthLoginWithApple() {
    m_CheckForUpdates = true;
    auto result = co_await LoginWithApple();
    // LoginWithApple catches standard exceptions itself, so the flag is cleared after such a
    // failure as well as after a success.
    m_CheckForUpdates = false;
    co_return result;
}

Engine::Task<std::optional<LoginResult>> AuthenticationManager::LoginWithApple() {
    try {
        auto response = co_await Ready().m_AppleLoginAdapter->LoginAsync();
        if (!response) co_return std::nullopt;
        auto result = co_await PlayFabApiService::LoginWithAppleAsync(response->Token);
        if (result) {
            std::string displayName = result->NewlyCreated ? response->Name : GetDisplayName(result);
            co_await FinalizeRecoverableLogin(displayName, response->Id);
        }
        InvokeOnLoginStateChanged();
        co_return result;
    } catch (const std::exception& e) {
        Report(e, "AuthLoginWithApple");
        co_return std::nullopt;
    }
}

Engine::Task<bool> AuthenticationManager::AuthLinkWithApple() { co_return false; }

Engine::Task<std::optional<LoginResult>> AuthenticationManager::AuthLoginWithGooglePlayGames() {
    try {
        co_return co_await LoginWithGooglePlayGames();
    } catch (const std::exception& e) {
        Report(e, "AuthLoginWithGooglePlayGames");
        co_return std::nullopt;
    }
}

Engine::Task<std::optional<LoginResult>> AuthenticationManager::LoginWithGooglePlayGames() {
    const int attempt = BeginAttempt();
    auto response = co_await Ready().m_GooglePlayGamesAdapter->LoginAsync();
    if (Dropped(Ready().m_GooglePlayGamesAdapter.get(), response, attempt) || !response) co_return std::nullopt;
    auto result = co_await PlayFabApiService::LoginWithGooglePlayGamesAsync(response->Token);
    // Unlike the Facebook and Apple sign-ins, a refused backend login leaves without raising the
    // event.
    if (!result) co_return std::nullopt;
    std::string displayName = result->NewlyCreated ? response->Name : GetDisplayName(result);
    co_await FinalizeRecoverableLogin(displayName, response->Id);
    InvokeOnLoginStateChanged();
    co_return result;
}

Engine::Task<std::optional<AuthResponse>> AuthenticationManager::AuthLinkWithGooglePlayGames() {
    try {
        co_return co_await LinkWithGooglePlayGames();
    } catch (const std::exception& e) {
        Report(e, "AuthLinkWithGooglePlayGames");
        co_return std::nullopt;
    }
}

Engine::Task<std::optional<AuthResponse>> AuthenticationManager::LinkWithGooglePlayGames() {
    if (!PlayFabApiService::IsClientLoggedIn()) co_return std::nullopt;
    const int attempt = BeginAttempt();
    auto response = co_await Ready().m_GooglePlayGamesAdapter->LoginAsync();
    if (Dropped(Ready().m_GooglePlayGamesAdapter.get(), response, attempt) || !response) co_return std::nullopt;
    auto link = co_await PlayFabApiService::LinkWithGooglePlayGamesAsync(response->Token);
    if (!link) co_return std::nullopt;
    co_await FinalizeRecoverableLogin(response->Name, response->Id);
    InvokeOnLoginStateChanged();
    // Hands back the provider's answer; the link result only decides whether this point is
    // reached.
    co_return response;
}

void AuthenticationManager::Logout() {
    for (IAuthAdapter* adapter : Ready().Adapters)
        if (adapter->IsLoggedIn()) adapter->Logout();
    SaveData::DeleteLocal();
    InvokeOnLoginStateChanged();
}

void AuthenticationManager::InvokeOnLoginStateChanged() { Shop::GlobalEventsManager::InvokeLoginStateChanged(); }

}  // namespace Kestrune::Auth
