#include "game/menus/LoginController.h"

#include "engine/async/CompletionSource.h"
#include "engine/async/Routine.h"
#include "engine/core/GameObject.h"
#include "game/menus/CloudConflictHandler.h"
#include "game/backend/PendingMatches.h"
#include "game/backend/PlayFabManager.h"
#include "game/navigation/SceneLoader.h"
#include "game/persistence/SaveBatch.h"
#include "game/persistence/SaveData.h"
#include "game/services/Logger.h"
#include "game/services/Utils.h"
#include "platform/DeviceInfo.h"

namespace Kestrune::Auth {

using DataPersistence::GameState;
using DataPersistence::SaveData;
using Resolution = CloudConflictHandler::CloudConflictResolution;

namespace {
void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Progress worth asking about: anything a new record does not have.
bool HasProgress(const GameState& state) {
    const GameState fresh;
    return state.Player.TotalGames > 0 || state.Player.XP > 0 || state.Currency.Coins != fresh.Currency.Coins ||
           state.Currency.Gems != fresh.Currency.Gems;
}

bool SameProgress(const GameState& a, const GameState& b) {
    return a.Currency.Coins == b.Currency.Coins && a.Currency.Gems == b.Currency.Gems &&
           a.Player.TotalGames == b.Player.TotalGames && a.Player.XP == b.Player.XP;
}

// When the cloud copy was last written: its newest user-data record; the minimum time when it
// has none.
DataPersistence::DateTime CloudTime() {
    DataPersistence::DateTime newest;
    if (const auto& data = PlayFab::PlayFabManager::UserData())
        for (const auto& [key, record] : *data)
            if (auto t = DataPersistence::DateTime::ParseIso8601(record.LastUpdated); t && t->Utc() > newest.Utc())
                newest = *t;
    return newest;
}

// The cloud's whole record: its balances and every count, 0 for a statistic it has none of
// (the device's own count is not kept), the rest of `applied` (bombs, name, designs) as loaded.
GameState CloudRecord(GameState applied) {
    using PlayFab::PlayFabManager;
    for (const char* name : PlayFabManager::CountedStatistics) *PlayFabManager::StatisticField(applied.Player, name) = 0;
    if (const auto& stats = PlayFabManager::PlayerStatistics())
        for (const auto& s : *stats)
            if (int* field = PlayFabManager::StatisticField(applied.Player, s.StatisticName)) *field = s.Value;
    if (const auto& inventory = PlayFab::PlayFabManager::InventoryResult(); inventory && inventory->VirtualCurrency) {
        const auto& vc = *inventory->VirtualCurrency;
        applied.Currency.Coins = vc.count("CN") ? vc.at("CN") : 0;
        applied.Currency.Gems = vc.count("GM") ? vc.at("GM") : 0;
    }
    return applied;
}
}  // namespace

void LoginController::Awake() { AuthenticationManager::Awake(); }

void LoginController::Start() {
    // Here rather than at creation: the scene sets the references after making the component.
    const std::string platform = Platform::DeviceInfo::PlatformName();
    Show(AppleButton, platform == "iOS");
    // The desktop build offers what the Android build offers.
    Show(GoogleButton, platform != "iOS");
    HideMessages();
    Show(TryAgainButton, false);
    const bool online = Utils::IsInternetReachable();
    if (IsLoggedIn() && !online) {
        ShowNetworkError();
        Show(Buttons, false);
        Show(NetworkAlert, false);
        Show(TryAgainButton, true);
    } else if (!online) {
        Show(PlayOfflineButton, true);  // beside the network alert: playing never needs the network
    }
    SetLoading(false);
}

void LoginController::HideMessages() {
    Show(NetworkErrorMessage, false);
    Show(LoginFailedMessage, false);
    Show(CancelledMessage, false);
    Show(PlayOfflineButton, false);
}

void LoginController::ShowNetworkError() {
    Show(NetworkErrorMessage, true);
    Show(PlayOfflineButton, true);
}

void LoginController::SetLoading(bool loading) {
    Show(Content, !loading);
    Show(Loading, loading);
}

void LoginController::Failed() {
    SetLoading(false);
    const bool cancelled = LastSignInCancelled();
    Show(LoginFailedMessage, !cancelled);
    Show(CancelledMessage, cancelled);
}

void LoginController::CancelSignIn() {
    if (!m_SigningIn) return;
    ++m_Attempt;
    m_SigningIn = false;
    AuthenticationManager::CancelSignIn();
    Failed();
}

void LoginController::LoginWithGuest() { Engine::StartRoutine(this, SignIn(Provider::Guest)); }
void LoginController::LoginWithFacebook() { Engine::StartRoutine(this, SignIn(Provider::Facebook)); }
void LoginController::LoginWithGoogle() { Engine::StartRoutine(this, SignIn(Provider::Google)); }
void LoginController::LoginWithApple() {}

void LoginController::TryAgain() { SceneLoader::Load(SceneLoader::Scene::Splash); }

void LoginController::PlayOffline() {
    if (!m_SigningIn) SceneLoader::Load(SceneLoader::Scene::Start);
}

Engine::Task<void> LoginController::SignIn(Provider provider) {
    if (m_SigningIn) co_return;
    HideMessages();
    if (!Utils::IsInternetReachable()) {
        ShowNetworkError();
        co_return;
    }
    m_SigningIn = true;
    const int attempt = ++m_Attempt;
    SetLoading(true);
    bool signedIn = false;
    try {
        signedIn = co_await SignInWith(provider);
    } catch (const std::exception& e) {
        Logger::LogException(Exception::From(e, "Kestrune.Auth", "LoginController::SignIn"));
        signedIn = false;
    }
    if (attempt != m_Attempt) co_return;  // cancelled meanwhile: the screen has moved on
    m_SigningIn = false;
    if (!signedIn) {
        Failed();
        co_return;
    }
    co_await HandleLogin();
}

Engine::Task<bool> LoginController::SignInWith(Provider provider) {
    // The guest account of this device is the account; a provider is attached to it, taken
    // over from any other account it was attached to.
    auto guest = co_await AuthLoginAsGuest();
    if (provider == Provider::Guest) co_return guest.has_value();
    if (!guest) co_return false;
    if (provider == Provider::Facebook) co_return (co_await AuthLinkWithFacebook()).has_value();
    co_return (co_await AuthLinkWithGooglePlayGames()).has_value();
}

Engine::Task<void> LoginController::HandleLogin() {
    // The record is kept until here, so a failed attempt loses nothing. The cloud's values (with
    // the device's unsettled matches on top) now replace the balances, statistics and bombs; the
    // name the sign-in gave stays. When they differ from the device's, the device's record stays,
    // on disk too, until the player has chosen: closing the game at the question loses nothing.
    const GameState local = SaveData::State();
    std::optional<GameState> cloud;
    {
        DataPersistence::SaveBatch untilChosen;
        co_await PlayFab::PlayFabManager::LoadData();
        if (PlayFab::PlayFabManager::IsDataLoaded() && HasProgress(local) && !SameProgress(local, SaveData::State()) &&
            ConflictHandler) {
            cloud = SaveData::State();
            SaveData::State() = local;
        }
    }
    if (cloud)
        co_await AskWhichProgress(local, *cloud);
    else
        co_await PlayFab::PendingMatches::SettleAll();
    SceneLoader::Load(SceneLoader::Scene::Start);
}

Engine::Task<void> LoginController::AskWhichProgress(GameState local, GameState cloud) {
    Engine::CompletionSource<Resolution> chosen;
    ConflictHandler->Show(local.LastSaved, CloudTime(),
                          [chosen](Resolution resolution) { chosen.SetResult(resolution); });
    Resolution resolution = co_await chosen.Wait();
    ConflictHandler->SetLoading(true);
    // The server keeps the money: the device's own balances and counts are not sent. "Device"
    // sends the device's match logs and rewarded ads for the server to settle, and shows them on
    // top of the cloud's values; "Cloud" takes the cloud's whole record and gives them up.
    if (resolution == Resolution::Local) {
        SaveData::State() = cloud;
        SaveData::SaveLocal();
        co_await PlayFab::PendingMatches::SettleAll();
    } else {
        DataPersistence::SaveBatch together;
        PlayFab::PendingMatches::Clear();
        SaveData::State() = CloudRecord(cloud);
    }
    CloudConflictHandler::SetConflictFoundAndUnResolved(false);
    ConflictHandler->SetLoading(false);
}

}  // namespace Kestrune::Auth
