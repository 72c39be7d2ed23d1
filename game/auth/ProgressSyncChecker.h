#pragma once
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/auth/AuthenticationManager.h"

namespace Kestrune {

// The warning badge shown while a player signed in with a recoverable provider has no network,
// so progress is not being synchronised. The badge is brought up to date when the component is
// enabled and after each reconnect (a failed sync, or a tap on the badge), not in between.
class ProgressSyncChecker : public Auth::AuthenticationManager {
public:
    Engine::Ref<Engine::GameObject> SyncWarning;
    Engine::Ref<Engine::GameObject> Warning;
    Engine::Ref<Engine::GameObject> Spinner;

    static constexpr float TapDelayMin = 0.5f;
    static constexpr float TapDelayMax = 1.0f;

    // The badge's button.
    void OnAlertTap();
    bool IsReconnecting() const { return m_Reconnecting; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateBadge();
    void StartReconnect();
    Engine::Task<void> Reconnect();
    Engine::Task<void> ReSignIn();
    void EnterLoading();
    void LeaveLoading();

    bool m_Reconnecting = false;
    Engine::Subscription m_SyncFailed;
};

}  // namespace Kestrune
