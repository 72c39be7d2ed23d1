#pragma once
#include <optional>

#include "engine/core/Ref.h"
#include "game/persistence/MatchSnapshot.h"
#include "game/common/Enums.h"
#include "game/navigation/BaseController.h"

namespace Kestrune::Engine {
class GameObject;
class Text;
}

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

    // Tells once what a link changed (the provider's name is now the player's), its "Message"
    // filled in.
    Engine::Ref<Popup> NoticePopup;

    // Shown while a match stopped before its end can be resumed.
    Engine::Ref<Engine::GameObject> ResumeRow;
    // Asks before the stopped match is given up, and says what is lost.
    Engine::Ref<Popup> AbandonPopup;
    Engine::Ref<Engine::Text> AbandonMessage;
    static constexpr const char* FeeLostText = "The match's 100-coin entry fee is lost: it is not paid back.";
    static constexpr const char* ProgressLostText = "The match ends here and cannot be resumed.";
    // Shown while the server runs an online match of this player's (never as a resume).
    Engine::Ref<Engine::GameObject> RejoinRow;

    // Goes on with the stopped match through the Loading scene.
    void ResumeMatch();
    // Asks whether to give the stopped match up (the Abandon button).
    void AskToAbandon();
    // Gives the stopped match up, as leaving it does: no refund, no statistics.
    void AbandonMatch();
    bool CanResume() const { return m_Snapshot.has_value(); }
    // Back to the running online match, through the online screen.
    void RejoinOnline();
    bool CanRejoin() const;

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

    // The push token went to the backend in this session.
    static bool IsPushRegistered();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Open(Enums::GameType type);
    void ShowResume();
    // A signed-in player's link goes up quietly, so a match left running is offered again.
    void WatchOnline();
    void ShowNotice();
    std::optional<DataPersistence::MatchSnapshot> m_Snapshot;
};

}  // namespace Kestrune::Controllers
