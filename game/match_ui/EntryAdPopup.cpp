#include "game/match_ui/EntryAdPopup.h"

#include <memory>
#include <string>

#include "game/widgets/Popup.h"
#include "game/services/ads/AdsManager.h"
#include "game/wallet/CoinsManager.h"

namespace Kestrune {

void EntryAdPopup::Awake() { m_Popup = GetComponent<Popup>(); }

void EntryAdPopup::Start() {
    if (Engine::Text* t = RewardText.Get()) t->SetText("+" + std::to_string(Reward));
}

void EntryAdPopup::Open() {
    if (Popup* p = m_Popup.Get()) p->Open();
}

void EntryAdPopup::Close() {
    if (Popup* p = m_Popup.Get()) p->Close();
}

void EntryAdPopup::OnWatchAdPress() {
    Engine::Ref<EntryAdPopup> self(this);
    // One payout per request, whatever the network reports after it.
    auto paid = std::make_shared<bool>(false);
    Ads::AdsManager::WatchRewardedAd("entry", [self, paid](bool watched, const std::string& token) {
        if (!watched || *paid) return;
        *paid = true;
        // Shown here; the server takes the fee from the advertisement itself.
        Managers::CoinsManager::Add(Reward, false);
        if (EntryAdPopup* offer = self.Get()) {
            offer->m_Token = token;
            offer->Close();
            offer->OnAdWatched.Raise();
        }
    });
}

}  // namespace Kestrune
