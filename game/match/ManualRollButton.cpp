#include "game/match/ManualRollButton.h"

#include <memory>

#include "game/match/ManualRollHandler.h"
#include "game/match/MatchState.h"
#include "game/services/LudoAnalytics.h"
#include "game/services/ads/AdsManager.h"

namespace Kestrune {

void ManualRollButton::Awake() { m_Button = GetComponent<Engine::Button>(); }

void ManualRollButton::OnEnable() {
    if (Engine::Button* b = m_Button.Get()) ListenWhileEnabled(b->onClick.Subscribe([this] { OnClick(); }));
}

void ManualRollButton::OnClick() {
    LudoAnalytics::LogEvent(LudoAnalytics::EventClickManualRoll);
    Engine::Ref<ManualRollHandler> handler = Handler;
    auto opened = std::make_shared<bool>(false);
    Ads::AdsManager::WatchRewardedAd("roll", [handler, opened](bool watched, const std::string& token) {
        if (!watched || *opened) return;
        *opened = true;
        // The face chosen next is paid by this advertisement: the match's log names it.
        if (MatchState* match = MatchState::Find()) match->Record.FaceAdToken = token;
        if (ManualRollHandler* h = handler.Get()) h->Open();
    });
}

}  // namespace Kestrune
