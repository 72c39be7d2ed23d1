#pragma once
#include "engine/core/Ref.h"
#include "game/common/Enums.h"
#include "game/flow/BaseController.h"

namespace Kestrune {
class Popup;
class GameStartHandler;
}  // namespace Kestrune

namespace Kestrune::Controllers {

// The start screen's controller: registers the device for push once per process, stamps the
// last-login time, and turns the menu's buttons into actions and analytics events.
class StartController : public BaseController {
public:
    // Opens the match set-up for a game type.
    Engine::Ref<GameStartHandler> StartHandler;
    // Shown for the online mode, which is not there yet.
    Engine::Ref<Popup> ComingSoonPopup;

    void PlayLocal();
    void PlayOffline();
    void PlayOnline();
    void LogShopClick();
    void LogInventoryClick();
    void LogSettingsClick();
    void LogHomeClick();
    void LogEventsClick();
    void LogRankingClick();
    void LogProfileClick();

    static bool IsPushRegistered() { return m_PlayFabPushRegistered; }
    static void ResetForTesting() { m_PlayFabPushRegistered = false; }

protected:
    void Awake() override;
    void Start() override;

private:
    void Open(Enums::GameType type);
    static inline bool m_PlayFabPushRegistered = false;
};

}  // namespace Kestrune::Controllers
