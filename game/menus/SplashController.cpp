#include "game/menus/SplashController.h"

#include <clocale>
#include <locale>

#include "BuildSettings.h"
#include "engine/async/Delay.h"
#include "engine/async/Routine.h"
#include "engine/async/WaitUntil.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/auth/FacebookSDKHelper.h"
#include "game/auth/adapters/ProviderCallback.h"
#include "game/common/Constants.h"
#include "game/navigation/SceneLoader.h"
#include "game/widgets/Popup.h"
#include "game/persistence/SaveData.h"
#include "game/services/FirebaseInit.h"
#include "game/services/Logger.h"
#include "game/services/Utils.h"
#include "platform/LinkOpener.h"
#include "platform/PushNotifications.h"
#include "platform/StoreUpdateCheck.h"

namespace Kestrune::Auth {

using Platform::AppUpdateInfo;
using Platform::StoreUpdateCheck;
using Platform::UpdateAvailability;

void SplashController::Awake() {
    // Not awaited by the engine: the first frame's steps start while it runs.
    Engine::StartRoutine(this, Prepare());
}

Engine::Task<void> SplashController::Prepare() {
    Engine::Time::SetTargetFrameRate(TargetFrameRate);
    // Numbers and dates read and written the same way on every device.
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
    co_await FacebookSDKHelper::InitAsync();
    Platform::PushNotifications::Initialize(BuildSettings::PushAppId);
    // Start-up already read the record; a new visit (after a sign-out) reads what is stored now,
    // and an unreadable record is kept aside rather than stopping the game.
    DataPersistence::SaveData::LoadOnStartup();
    AuthenticationManager::Awake();
    m_Prepared = true;
}

void SplashController::Start() {
    try {
        if (Utils::IsInternetReachable()) {
            Engine::StartRoutine(this, CheckForUpdate());
            return;
        }
        if (FirebaseInit) FirebaseInit->Init();
    } catch (const std::exception& e) {
        Logger::LogException(Exception::From(e, "Kestrune.Auth", "SplashController::Start"));
    }
    Engine::StartRoutine(this, ContinueAfter(Engine::Random::Range(WaitMin, WaitMax)));
}

Engine::Task<void> SplashController::CheckForUpdate() {
    if (FirebaseInit) FirebaseInit->Init();
    auto info = co_await Adapters::AwaitProviderCallback<AppUpdateInfo>(
        "Store update check", [](auto callback) { StoreUpdateCheck::GetAppUpdateInfo(callback); });
    if (info && info->Succeeded && info->Availability == UpdateAvailability::UpdateAvailable && UpdateAvailablePopup) {
        UpdateAvailablePopup->Open();
        co_return;
    }
    co_await ContinueAfter(Engine::Random::Range(AfterCheckMin, AfterCheckMax));
}

Engine::Task<void> SplashController::ContinueAfter(float seconds) {
    co_await Engine::Delay(seconds);
    co_await Continue();
}

Engine::Task<void> SplashController::Continue() {
    if (m_Continuing) co_return;  // Skip tapped twice
    m_Continuing = true;
    // The silent sign-in needs the adapters and the record of the creation sequence.
    co_await Engine::WaitUntil([this] { return m_Prepared; });
    const bool signedIn = co_await IsLoggedInWithRecoverable();
    SceneLoader::Load(signedIn ? SceneLoader::Scene::Start : SceneLoader::Scene::Login);
}

Engine::Task<bool> SplashController::IsLoggedInWithRecoverable() {
    try {
        co_return co_await ContinueWithRecoverableLogin(true);
    } catch (const std::exception& e) {
        Logger::LogException(Exception::From(e, "Kestrune.Auth", "SplashController::IsLoggedInWithRecoverable"));
        co_return false;
    }
}

void SplashController::OpenStoreStore() { Platform::LinkOpener::Open(Constants::PlayStoreUrl()); }

void SplashController::Skip() {
    if (UpdateAvailablePopup) UpdateAvailablePopup->Close();
    Engine::StartRoutine(this, Continue());
}

void SplashController::RequestAuthorizationTracking() {}

}  // namespace Kestrune::Auth
