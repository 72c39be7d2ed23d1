#pragma once
#include <vector>

#include "BuildSettings.h"
#include "engine/core/Event.h"
#include "game/services/ads/IAdSdkAdapter.h"

namespace Kestrune::Ads::Adapters {

// The ad network behind the game's advertisements: rewarded videos, interstitials, the banner.
class IronSourceAdapter : public IAdSdkAdapter {
public:
    // The network's application key for this game: a build setting.
    static constexpr const char* AppKey = BuildSettings::AdAppKey;

    Engine::Event<> AdWatched;
    Engine::Event<> AdWatchedFailed;

    Engine::Event<>& OnAdWatched() override { return AdWatched; }
    Engine::Event<>& OnAdWatchedFailed() override { return AdWatchedFailed; }

    void Init() override;
    void OnPauseChanged(bool isPaused) override;
    void RegisterEvents() override;
    void UnregisterEvents() override;
    void ShowRewardedAd() override;
    void ShowRewardedAd(const std::string& placement) override;
    std::string TakeCompletionToken() override;
    void ShowBannerAd() override;
    void HideBannerAd() override;
    void ShowInterstitialAd() override;
    bool IsInterstitialAdReady() override;

private:
    std::vector<Engine::Subscription> m_NetworkSubscriptions;
};

}  // namespace Kestrune::Ads::Adapters
