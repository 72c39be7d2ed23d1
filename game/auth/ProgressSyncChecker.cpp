/*
 * Shows the no-network badge and tries to restore a lost backend session after a failed sync or a
 * tap. Both routes meet in Reconnect, which awaits ReSignIn and then refreshes the badge; the
 * spinner replaces the warning icon meanwhile.
 */
#include "game/auth/ProgressSyncChecker.h"

#include "engine/async/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"
#include "game/backend/PlayFabApiService.h"
#include "game/services/Utils.h"

namespace Kestrune {

void ProgressSyncChecker::OnEnable() {
    UpdateBadge();
    m_SyncFailed = PlayFab::PlayFabApiService::OnSyncFailed().Subscribe([this] { StartReconnect(); });
}

void ProgressSyncChecker::OnDisable() { m_SyncFailed.Unsubscribe(); }

void ProgressSyncChecker::UpdateBadge() {
    if (SyncWarning) SyncWarning->SetActive(IsLoggedIn() && !Utils::IsInternetReachable());
}

void ProgressSyncChecker::StartReconnect() { Engine::StartRoutine(this, Reconnect()); }

void ProgressSyncChecker::OnAlertTap() {
    if (m_Reconnecting) return;
    EnterLoading();
    // The random wait of 0.5 to 1 second keeps the spinner visible even if no sign-in turns out to
    // be needed.
    const float delay = Engine::Random::Range(TapDelayMin, TapDelayMax);
    Engine::Runtime::Current().GetScheduler().Invoke(delay, [this] { StartReconnect(); }, InstanceId());
}

Engine::Task<void> ProgressSyncChecker::Reconnect() {
    if (!IsLoggedIn()) co_return;
    co_await ReSignIn();
    m_Reconnecting = false;
    // Repeated after ReSignIn because that can return before touching the icons, while a tap has
    // already shown the spinner.
    LeaveLoading();
    UpdateBadge();
}

Engine::Task<void> ProgressSyncChecker::ReSignIn() {
    // Signs in again only when the network is back and the backend session was lost: a player
    // with a remembered provider whose client is still signed in needs nothing.
    if (!Utils::IsInternetReachable() || PlayFab::PlayFabApiService::IsClientLoggedIn()) co_return;
    EnterLoading();
    m_Reconnecting = true;
    // False skips the cloud load, so pending matches are settled straight after the sign-in.
    co_await ContinueWithRecoverableLogin(false);
    LeaveLoading();
    m_Reconnecting = false;
}

void ProgressSyncChecker::EnterLoading() {
    if (Warning) Warning->SetActive(false);
    if (Spinner) Spinner->SetActive(true);
}

void ProgressSyncChecker::LeaveLoading() {
    if (Warning) Warning->SetActive(true);
    if (!Spinner) return;
    Spinner->SetActive(false);
    // Ends a running tween first, since it would overwrite the rotation reset below.
    Engine::Tweens::KillTweensOf(Spinner->GetTransform());
    Spinner->GetTransform().SetLocalRotation(Engine::Quat::Identity());
}

}  // namespace Kestrune
