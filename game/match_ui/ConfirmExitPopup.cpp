/*
 * Asks whether to leave the match and acts on the answer. Open picks the warning afresh from the
 * match rules each time, then opens the Popup found in Awake. Yes logs the choice, deletes the
 * snapshot, asks for an interstitial and loads the start scene; no logs the choice and closes.
 */
#include "game/match_ui/ConfirmExitPopup.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/navigation/SceneLoader.h"
#include "game/match/GameManager.h"
#include "game/widgets/Popup.h"
#include "game/persistence/MatchSnapshotStore.h"
#include "game/services/LudoAnalytics.h"
#include "game/services/ads/AdsManager.h"

namespace Kestrune {

void ConfirmExitPopup::Awake() { m_Popup = GetComponent<Popup>(); }

void ConfirmExitPopup::Open() {
    if (Engine::Text* text = Message.Get())
        text->text = GameManager::MatchRules().HasFeeAndRewards() ? FeeLostText : ProgressLostText;
    if (Popup* p = m_Popup.Get()) p->Open();
}

void ConfirmExitPopup::Close() {
    if (Popup* p = m_Popup.Get()) p->Close();
}

bool ConfirmExitPopup::IsOpen() const {
    Popup* p = m_Popup.Get();
    // A popup still on its way open counts as open; with no Popup found the answer is false.
    return p && (p->IsOpen() || p->IsOpening());
}

void ConfirmExitPopup::OnClickYes() {
    LudoAnalytics::LogEvent(LudoAnalytics::EventClickLeaveGameConfirm);
    // Leaving gives the match up: nothing to resume.
    DataPersistence::MatchSnapshotStore::Delete();
    Ads::AdsManager::ShowInterstitial();
    // Straight to the menu, without the Loading scene.
    const char* start = SceneLoader::NameOf(SceneLoader::Scene::Start);
    // If the runtime has no start scene, nothing is loaded.
    if (Engine::Runtime::Current().HasScene(start)) SceneLoader::Load(SceneLoader::Scene::Start);
}

void ConfirmExitPopup::OnClickNo() {
    LudoAnalytics::LogEvent(LudoAnalytics::EventClickLeaveGameCancel);
    Close();
}

}  // namespace Kestrune
