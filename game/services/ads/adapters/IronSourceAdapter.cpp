/*
 * Translates AdNetwork's calls and notifications into the two events AdsManager listens to.
 * RegisterEvents makes the connection and UnregisterEvents cuts it; in between, a reward raises
 * AdWatched, and a failed show, an unavailable video or a close raises AdWatchedFailed. Requests
 * go straight to the network, with availability checked before a video or interstitial is shown.
 */
#include "game/services/ads/adapters/IronSourceAdapter.h"

#include <string>

#include "platform/AdNetwork.h"

namespace Kestrune::Ads::Adapters {

using Platform::AdNetwork;

void IronSourceAdapter::Init() {
    AdNetwork::Init(AppKey, {Platform::AdUnit::RewardedVideo, Platform::AdUnit::Interstitial, Platform::AdUnit::Banner});
    AdNetwork::ShouldTrackNetworkState(true);
}

void IronSourceAdapter::OnPauseChanged(bool isPaused) { AdNetwork::OnApplicationPause(isPaused); }

void IronSourceAdapter::RegisterEvents() {
    // Registering twice must not double every notification.
    m_NetworkSubscriptions.clear();
    // Interstitials are loaded ahead of use, and the first load waits until the network says it is
    // initialized.
    m_NetworkSubscriptions.push_back(AdNetwork::OnInitializationCompleted.Subscribe([] { AdNetwork::LoadInterstitial(); }));
    m_NetworkSubscriptions.push_back(AdNetwork::OnRewardedVideoRewarded.Subscribe([this] { AdWatched.Raise(); }));
    m_NetworkSubscriptions.push_back(
        AdNetwork::OnRewardedVideoShowFailed.Subscribe([this](const std::string&) { AdWatchedFailed.Raise(); }));
    m_NetworkSubscriptions.push_back(AdNetwork::OnRewardedVideoUnavailable.Subscribe([this] { AdWatchedFailed.Raise(); }));
    // Whether a reward came first is not recorded, so a close raises the failure event in both
    // cases.
    m_NetworkSubscriptions.push_back(AdNetwork::OnRewardedVideoClosed.Subscribe([this] { AdWatchedFailed.Raise(); }));
    // A load is answered only after a moment, so asking again at once does not spin.
    m_NetworkSubscriptions.push_back(
        AdNetwork::OnBannerLoadFailed.Subscribe([this](const std::string&) { ShowBannerAd(); }));
}

// The handlers capture this; as their subscriptions are members, they end with the adapter at the
// latest.
void IronSourceAdapter::UnregisterEvents() { m_NetworkSubscriptions.clear(); }

// Forwards to the placement overload, the reverse of the interface's default, so both share the
// availability check.
void IronSourceAdapter::ShowRewardedAd() { ShowRewardedAd(""); }

void IronSourceAdapter::ShowRewardedAd(const std::string& placement) {
    // With no video available the failure is raised within this call, so a caller must have its
    // callback in place beforehand, as AdsManager does.
    if (AdNetwork::IsRewardedVideoAvailable())
        AdNetwork::ShowRewardedVideo(placement);
    else
        AdWatchedFailed.Raise();
}

std::string IronSourceAdapter::TakeCompletionToken() { return AdNetwork::TakeCompletionToken(); }

void IronSourceAdapter::ShowBannerAd() { AdNetwork::LoadBanner(Platform::BannerSize::Smart, Platform::BannerPosition::Bottom); }

void IronSourceAdapter::HideBannerAd() { AdNetwork::DestroyBanner(); }

void IronSourceAdapter::ShowInterstitialAd() {
    if (AdNetwork::IsInterstitialReady())
        AdNetwork::ShowInterstitial();
    else
        AdNetwork::LoadInterstitial();
}

bool IronSourceAdapter::IsInterstitialAdReady() { return AdNetwork::IsInterstitialReady(); }

}  // namespace Kestrune::Ads::Adapters
