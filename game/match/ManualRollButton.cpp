/*
 * Turns a press into the face picker by way of a rewarded advertisement. OnClick opens the offer
 * popup, whose answers come back through WatchAd and Decline, or starts the advertisement at once
 * when no offer is set. Update draws the badge from the button's interactable flag, which is read
 * here and not changed.
 */
#include "game/match/ManualRollButton.h"

#include <memory>

#include "game/match/ManualRollHandler.h"
#include "game/match/MatchState.h"
#include "game/widgets/Popup.h"
#include "game/services/LudoAnalytics.h"
#include "game/services/ads/AdsManager.h"

namespace Kestrune {
namespace {
const Engine::Color LiveBadge = Engine::Color::Rgb(0x2fbf5b);
const Engine::Color UnavailableBadge = Engine::Color::Rgb(0x8a93a8);
}  // namespace

void ManualRollButton::Awake() { m_Button = GetComponent<Engine::Button>(); }

void ManualRollButton::OnEnable() {
    if (Engine::Button* b = m_Button.Get()) ListenWhileEnabled(b->onClick.Subscribe([this] { OnClick(); }));
}

void ManualRollButton::Update() {
    const Engine::Button* b = m_Button.Get();
    const bool live = b && b->interactable;
    if (Engine::Image* badge = Badge.Get()) badge->color = live ? LiveBadge : UnavailableBadge;
    // The text is compared first, so SetText runs on a change of state and not at every update.
    if (Engine::Text* mark = Mark.Get(); mark && mark->text != (live ? LiveMark : UnavailableMark))
        mark->SetText(live ? LiveMark : UnavailableMark);
}

void ManualRollButton::OnClick() {
    // Logged at the first press, whether the offer is then taken or not.
    LudoAnalytics::LogEvent(LudoAnalytics::EventClickManualRoll);
    if (Popup* offer = Offer.Get())
        offer->Open();
    else
        WatchAd();
}

void ManualRollButton::Decline() {
    if (Popup* offer = Offer.Get()) offer->Close();
}

void ManualRollButton::WatchAd() {
    Decline();
    // The callback holds this copy instead of the component, so it does not need the button when
    // the advertisement ends.
    Engine::Ref<ManualRollHandler> handler = Handler;
    // Shared by every copy of the callback, so a repeated report neither replaces the token nor
    // opens the picker again.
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
