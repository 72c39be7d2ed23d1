/*
 * Runs the start menu, from set-up to the scenes and match set-up its buttons lead to. Start reads
 * the stored match into m_Snapshot, and the resume row, the abandon question and the rejoin row
 * then go by that copy without reading the store again. Update polls the shared online link, so
 * the rejoin row can appear after the screen is already up. Resuming and abandoning both empty
 * m_Snapshot and refresh the resume row, so one stopped match can't be acted on twice from here.
 */
#include "game/menus/StartController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/auth/AuthenticationManager.h"
#include "game/auth/ProviderNameNotice.h"
#include "game/navigation/SceneLoader.h"
#include "game/backend/ClientApiTransport.h"
#include "game/online/OnlineAddress.h"
#include "game/online/OnlineInvite.h"
#include "game/online/OnlineLink.h"
#include "platform/NetworkState.h"
#include "game/match/MatchResume.h"
#include "game/backend/PlayFabManager.h"
#include "game/match_ui/GameStartHandler.h"
#include "game/widgets/Popup.h"
#include "game/persistence/DateTime.h"
#include "game/persistence/MatchSnapshotStore.h"
#include "game/persistence/SaveData.h"
#include "game/services/FirebaseInit.h"
#include "game/services/LudoAnalytics.h"
#include "game/session/Session.h"
#include "game/wallet/ProfileManager.h"

namespace Kestrune::Controllers {
namespace {
// Lives in the Session rather than in the controller, so Done outlasts this screen and a later
// visit does not register again.
struct PushRegistration {
    bool Done = false;
};
bool& Registered() { return Session::Current().Get<PushRegistration>().Done; }
}  // namespace

bool StartController::IsPushRegistered() { return Registered(); }

using DataPersistence::SaveData;
using Enums::GameType;

void StartController::Awake() {
    if (Registered()) return;
    // Both come later in some starts (a guest has no id here; the token may still be on its
    // way): the next visit of this screen tries again.
    const std::string token = FirebaseInit::Token();
    const std::string& playFabId = Auth::AuthenticationManager::PlayFabId();
    // Leaves the flag unset: with a token but an empty id, the next Awake gets this far again.
    if (token.empty() || playFabId.empty()) return;
    PlayFab::PlayFabManager::RegisterForPush(playFabId, token);
    Registered() = true;
}

void StartController::Start() {
    // An unreadable snapshot is set aside and reported by Load; the screen then offers nothing.
    m_Snapshot = DataPersistence::MatchSnapshotStore::Load();
    // Comes after the load, since the row shows whether m_Snapshot holds a value.
    ShowResume();
    WatchOnline();
    ShowNotice();
    // With no state there is no login time to stamp, and the save is skipped too.
    if (!SaveData::HasState()) return;
    SaveData::State().LastLogin = DataPersistence::DateTime::UtcNow();
    SaveData::SaveLocal();
}

void StartController::Open(GameType type) {
    if (GameStartHandler* h = StartHandler.Get()) h->Open(type);
}

void StartController::ShowNotice() {
    // Checked before Take, so a screen without the popup does not use the notice up.
    Popup* popup = NoticePopup.Get();
    if (!popup) return;
    auto line = Auth::ProviderNameNotice::Take();
    if (!line) return;
    if (Engine::GameObject* content = popup->Content.Get())
        if (Engine::GameObject* message = content->FindChild("Message"))
            if (auto* text = message->GetComponent<Engine::Text>()) text->text = *line;
    popup->Open();
}

void StartController::ShowResume() {
    if (Engine::GameObject* row = ResumeRow.Get()) row->SetActive(m_Snapshot.has_value());
}

void StartController::WatchOnline() {
    using PlayFab::ClientApiTransport;
    if (!ClientApiTransport::IsClientLoggedIn()) return;
    // Opened on a room's link: straight on to the room.
    if (OnlinePlay::OnlineInvite::Pending()) {
        SceneLoader::Load(SceneLoader::Scene::Online);
        return;
    }
    const std::string& base = ClientApiTransport::BaseUrl();
    // A loopback server can be reached with no network up, so the interface test matters just for
    // other addresses: with all interfaces down, a loopback base goes on to Connect and a remote
    // one returns here.
    if (!Platform::NetworkState::IsLoopbackAddress(base) && !Platform::NetworkState::HasNonLoopbackInterfaceUpCached()) return;
    const std::string url = OnlinePlay::OnlineAddress::Current();
    if (!url.empty()) OnlinePlay::OnlineLink::Current().Connect(url, ClientApiTransport::SessionTicket());
}

// Either sign is enough: this client's own match is in the Playing phase, or the server's welcome
// named a match. Welcomed() is tested before it is dereferenced, as there may be no welcome yet.
bool StartController::CanRejoin() const {
    OnlinePlay::OnlineLink& link = OnlinePlay::OnlineLink::Current();
    if (link.Match().GetPhase() == OnlinePlay::OnlineMatchClient::Phase::Playing) return true;
    return link.Welcomed() && link.Welcomed()->Match.has_value();
}

void StartController::Update() {
    // Polled before the row is set, so CanRejoin judges the link as it stands in this frame.
    OnlinePlay::OnlineLink::Current().Poll();
    // The local resume keeps its place when both are there: it is this device's own match.
    if (Engine::GameObject* row = RejoinRow.Get()) row->SetActive(CanRejoin() && !m_Snapshot);
}

void StartController::RejoinOnline() { SceneLoader::Load(SceneLoader::Scene::Online); }

void StartController::ResumeMatch() {
    if (!m_Snapshot) return;
    // The request is built from the snapshot, so it must come before the reset. Once m_Snapshot is
    // empty, a second press stops at the check above.
    std::any resume = MatchResume::Request(*m_Snapshot);
    m_Snapshot.reset();
    ShowResume();
    SceneLoader::LoadWithLoadingScene(SceneLoader::Scene::Game, std::move(resume));
}

void StartController::AskToAbandon() {
    if (!m_Snapshot) return;
    // The wording follows FeePaid: a paid match names the lost coins, an unpaid one just says that
    // it ends.
    if (Engine::Text* message = AbandonMessage.Get())
        message->SetText(m_Snapshot->FeePaid ? FeeLostText : ProgressLostText);
    if (Popup* p = AbandonPopup.Get()) p->Open();
}

void StartController::AbandonMatch() {
    if (Popup* p = AbandonPopup.Get()) p->Close();
    // Abandoning is leaving: the player's rolls of that match join the lifetime counts now, as
    // they would have when the closed match's scene went.
    if (m_Snapshot) {
        // Reads the seats while m_Snapshot still holds them; the reset below drops them.
        for (const DataPersistence::MatchSnapshot::Seat& seat : m_Snapshot->Seats) {
            // Counts seat One alone: in a match with seats One and Two, the rolls of Two are left
            // out. An empty record adds nothing and is passed over.
            if (seat.Id == Enums::PlayerId::One && !seat.Dice.Empty()) ProfileManager::AddDiceRolls(seat.Dice);
        }
    }
    DataPersistence::MatchSnapshotStore::Delete();
    m_Snapshot.reset();
    ShowResume();
}

void StartController::PlayLocal() {
    LudoAnalytics::LogEvent(LudoAnalytics::EventClickPlayLocal);
    Open(GameType::Local);
}

void StartController::PlayOffline() {
    LudoAnalytics::LogEvent(LudoAnalytics::EventClickPlayOffline);
    Open(GameType::WithBot);
}

// Goes straight to the Online scene without a GameType or the match set-up that the other two play
// buttons open.
void StartController::PlayOnline() {
    LudoAnalytics::LogEvent(LudoAnalytics::EventClickPlayOnline);
    SceneLoader::Load(SceneLoader::Scene::Online);
}

void StartController::LogShopClick() { LudoAnalytics::LogEvent(LudoAnalytics::EventClickShop); }
void StartController::LogInventoryClick() { LudoAnalytics::LogEvent(LudoAnalytics::EventClickInventory); }
void StartController::LogSettingsClick() { LudoAnalytics::LogEvent(LudoAnalytics::EventClickSettings, {{"location", "start"}}); }
void StartController::LogHomeClick() { LudoAnalytics::LogEvent(LudoAnalytics::EventClickHome); }
void StartController::LogEventsClick() { LudoAnalytics::LogEvent(LudoAnalytics::EventClickEvents); }
void StartController::LogRankingClick() { LudoAnalytics::LogEvent(LudoAnalytics::EventClickRanking); }
void StartController::LogProfileClick() { LudoAnalytics::LogEvent(LudoAnalytics::EventClickProfile); }

}  // namespace Kestrune::Controllers
