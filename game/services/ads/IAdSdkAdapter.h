#pragma once
#include <string>

#include "engine/core/Event.h"

namespace Kestrune::Ads {

// What AdsManager needs from an ad network. Subscribing to an event returns a subscription;
// dropping it unsubscribes.
class IAdSdkAdapter {
public:
    virtual ~IAdSdkAdapter() = default;

    // A rewarded video earned its reward.
    virtual Engine::Event<>& OnAdWatched() = 0;
    // A rewarded video could not be shown, failed, or was closed.
    virtual Engine::Event<>& OnAdWatchedFailed() = 0;

    virtual void Init() = 0;
    virtual void OnPauseChanged(bool isPaused) = 0;
    virtual void RegisterEvents() = 0;
    virtual void UnregisterEvents() = 0;
    virtual void ShowRewardedAd() = 0;
    // A rewarded video that pays for `placement`; its completion token is taken afterwards.
    virtual void ShowRewardedAd(const std::string& placement) {
        (void)placement;
        ShowRewardedAd();
    }
    // The network's signed completion token of the video that just earned its reward, once.
    virtual std::string TakeCompletionToken() { return {}; }
    virtual void ShowBannerAd() = 0;
    virtual void HideBannerAd() = 0;
    // Shows an interstitial if one is ready, else asks for one to be loaded.
    virtual void ShowInterstitialAd() = 0;
    virtual bool IsInterstitialAdReady() = 0;
};

}  // namespace Kestrune::Ads
