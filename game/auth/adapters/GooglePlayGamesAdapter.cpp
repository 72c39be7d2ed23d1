/*
 * Signs in through Play Games in two stages: the platform authenticates the player, first silently
 * and then with a prompt, and a server access code is then requested and stored. The stored code
 * and the platform's own state both count as being signed in, so a login can finish without either
 * stage. Activation is shared through the session, and the login path runs it before it
 * authenticates.
 */
#include "game/auth/adapters/GooglePlayGamesAdapter.h"

#include "engine/prefs/CredentialStore.h"
#include "game/auth/adapters/ProviderCallback.h"
#include "game/services/Logger.h"
#include "game/session/Session.h"

namespace Kestrune::Auth::Adapters {

using Platform::PlayGamesPlatform;
using Platform::SignInStatus;

namespace {
// The platform is activated once a session.
struct PlayGamesActivation {
    bool Done = false;
};
}  // namespace

void GooglePlayGamesAdapter::Initialize() {
    auto& activation = Session::Current().Get<PlayGamesActivation>();
    if (activation.Done) return;
    PlayGamesPlatform::Activate();
    // Set only after Activate returns, so a throw there leaves the next sign-in to try again.
    activation.Done = true;
}

Engine::Task<SignInStatus> GooglePlayGamesAdapter::AuthenticateWithPlayGames() {
    Initialize();
    auto silent = co_await AwaitProviderCallback<SignInStatus>(
        "Google Play Games silent sign-in", [](auto callback) { PlayGamesPlatform::Authenticate(callback); });
    // A timeout leaves `silent` empty, which compares unequal to Success, so it leads to the
    // prompt just like a refusal.
    if (silent == SignInStatus::Success) co_return SignInStatus::Success;
    auto manual = co_await AwaitProviderCallback<SignInStatus>(
        "Google Play Games sign-in", [](auto callback) { PlayGamesPlatform::ManuallyAuthenticate(callback); });
    // A prompt that never answered counts as an internal error.
    co_return manual.value_or(SignInStatus::InternalError);
}

Engine::Task<std::optional<std::string>> GooglePlayGamesAdapter::GetServerAuthCode() {
    if (!PlayGamesPlatform::IsAuthenticated()) co_return std::nullopt;
    auto code = co_await AwaitProviderCallback<std::string>("Google Play Games server access", [](auto callback) {
        PlayGamesPlatform::RequestServerSideAccess(true, callback);
    });
    if (!code) co_return std::nullopt;
    // Stored before it is returned. An empty code deletes the entry, and LoginAsync then turns it
    // away as a failed sign-in.
    SetServerAuthCode(*code);
    co_return code;
}

AuthResponse GooglePlayGamesAdapter::Response(std::string token) {
    AuthResponse response;
    response.Id = PlayGamesPlatform::PlayerId();
    response.Name = PlayGamesPlatform::PlayerDisplayName();
    response.Token = std::move(token);
    return response;
}

Engine::Task<AuthResult> GooglePlayGamesAdapter::LoginAsync() {
    try {
        if (IsLoggedIn()) co_return Response(ServerAuthCode().value_or(""));
        const SignInStatus status = co_await AuthenticateWithPlayGames();
        // Only the prompt's cancel can arrive here, as a silent attempt that did not succeed has
        // its status dropped.
        if (status == SignInStatus::Canceled) co_return AuthResult::Cancelled();
        if (status != SignInStatus::Success) co_return std::nullopt;
        auto code = co_await GetServerAuthCode();
        if (!code || code->empty()) co_return std::nullopt;
        co_return Response(*code);
    } catch (const std::exception& e) {
        Logger::LogException(Exception::From(e, "Kestrune.Auth.Adapters", "GooglePlayGamesAdapter::LoginAsync"));
        co_return std::nullopt;
    }
}

bool GooglePlayGamesAdapter::IsLoggedIn() {
    if (PlayGamesPlatform::IsAuthenticated() || PlayGamesPlatform::LocalUserAuthenticated()) return true;
    auto code = ServerAuthCode();
    return code && !code->empty();
}

void GooglePlayGamesAdapter::Logout() { SetServerAuthCode(std::nullopt); }

std::optional<std::string> GooglePlayGamesAdapter::ServerAuthCode() {
    return Engine::CredentialStore::Current().Get(GoogleServerAuthCode);
}

void GooglePlayGamesAdapter::SetServerAuthCode(const std::optional<std::string>& code) {
    auto& store = Engine::CredentialStore::Current();
    if (code && !code->empty())
        store.Set(GoogleServerAuthCode, *code);
    else
        store.Delete(GoogleServerAuthCode);
    // Covers both branches, so a forgotten code is flushed as well as a new one.
    store.Flush();
}

}  // namespace Kestrune::Auth::Adapters
