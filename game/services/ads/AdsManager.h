#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/services/ads/IAdSdkAdapter.h"

namespace Kestrune::Ads {

// The game's front for advertisements. Put one on an object of each scene that shows ads; the
// first one starts the ad network, later ones (in later scenes) reuse it. It never grants a
// reward itself: it tells the caller whether the video was watched.
class AdsManager : public Engine::Component {
public:
    // Shows a rewarded video. onAdWatched(true) when it earned its reward, onAdWatched(false)
    // when it failed, was unavailable or was closed; a video watched to the end brings both, so
    // callers act on true only. Replaces the callback of any earlier request.
    static void WatchRewardedAd(std::function<void(bool)> onAdWatched);
    // The same for a video that pays for `purpose` ("coins", "gems", "entry", "roll"): a watched
    // one calls back with true and the network's signed completion token, which the game's
    // server redeems once (empty when the network gave none).
    using TokenCallback = std::function<void(bool watched, const std::string& token)>;
    static void WatchRewardedAd(const std::string& purpose, TokenCallback onAdWatched);
    static void ShowBanner();
    static void HideBanner();
    // Shows an interstitial if one is ready, otherwise nothing.
    static void ShowInterstitial();

    // The app was sent to the background (true) or came back (false).
    static void OnApplicationPause(bool isPaused);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleAdWatched();
    void HandleAdWatchedFailed();

    Engine::Subscription m_WatchedSubscription;
    Engine::Subscription m_FailedSubscription;
};

}  // namespace Kestrune::Ads
