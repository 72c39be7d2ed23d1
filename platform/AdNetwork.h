#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace Kestrune::Engine {
class GameObject;
}

namespace Kestrune::Platform {

enum class AdUnit { RewardedVideo, Interstitial, Banner };
enum class BannerSize { Banner, Large, Rectangle, Smart };
enum class BannerPosition { Top, Bottom };

// The ad network's stand-in: advertisements drawn by ourselves on a canvas above everything
// else, kept across scene loads. A rewarded video counts down RewardedSeconds and can be closed
// early; an interstitial closes itself after InterstitialSeconds; the banner is a strip at the
// edge of the screen. Initialising and loading take a moment, as over a network.
//
// Main thread only; notifications are raised on the main thread, from the frame loop or, for
// refusals, inside the call that caused them.
class AdNetwork {
public:
    static constexpr float InitSeconds = 0.5f;
    static constexpr float LoadSeconds = 0.5f;
    static constexpr float RewardedSeconds = 5;
    static constexpr float InterstitialSeconds = 2;
    // Above every screen of the game.
    static constexpr int OverlaySortingOrder = 30000;
    // A smart banner is the screen's width and 50 dp high: on a 360 dp wide phone that is
    // 150 of the 1080 canvas units.
    static constexpr float SmartBannerHeight = 150;

    // ---- operations
    // Initialisation completes InitSeconds later; an empty key never completes.
    static void Init(const std::string& appKey, const std::vector<AdUnit>& units);
    // The local advertisements need no network; the wish is kept and can be read back.
    static void ShouldTrackNetworkState(bool track);
    // While paused nothing moves on: countdowns and loads wait for the app to come back.
    static void OnApplicationPause(bool paused);
    static bool IsRewardedVideoAvailable();
    // Refused at once with OnRewardedVideoShowFailed when no rewarded video is available.
    // `placement` names what the video pays for (AdRewardToken's purposes): a video watched to
    // the end leaves a completion token for it, signed with the signing key.
    static void ShowRewardedVideo(const std::string& placement = "");
    // The completion token of the last rewarded video, taken once; empty when none was earned
    // since, or it had no placement, or no signing key is set.
    static std::string TakeCompletionToken();
    static void LoadInterstitial();
    static bool IsInterstitialReady();
    // Shows the loaded interstitial (which is then used up); nothing when none is loaded.
    static void ShowInterstitial();
    // Shows the banner once loaded (LoadSeconds later) or raises OnBannerLoadFailed then.
    static void LoadBanner(BannerSize size, BannerPosition position);
    static void DestroyBanner();
    // What the advertisement's close button does.
    static void CloseAd();

    // ---- notifications
    static inline Engine::Event<> OnInitializationCompleted;
    static inline Engine::Event<> OnRewardedVideoClosed;
    static inline Engine::Event<> OnRewardedVideoUnavailable;
    static inline Engine::Event<const std::string&> OnRewardedVideoShowFailed;  // the reason
    static inline Engine::Event<> OnRewardedVideoRewarded;
    static inline Engine::Event<const std::string&> OnBannerLoadFailed;  // the reason
    static inline Engine::Event<> OnBannerClicked;
    static inline Engine::Event<> OnInterstitialClosed;

    // ---- settings
    // False makes every advertisement unavailable (--no-ads, tests). Kept for the process.
    static void SetAvailable(bool available);
    static bool Available();
    // Real networks deliver "rewarded" and "closed" of a video watched to the end in either
    // order; true sends "closed" first. Kept for the process.
    static void SetClosedBeforeRewarded(bool closedFirst);
    // The key completion tokens are signed with, shared with the game's server (never built
    // in: AdRewardToken::KeyFor). Kept for the process.
    static void SetSigningKey(std::string key);

    // ---- what the stand-in is doing
    static bool IsInitialized();
    static const std::string& AppKey();
    static const std::vector<AdUnit>& Units();
    static bool TracksNetworkState();
    static bool IsPaused();
    // The full-screen advertisement on screen, or null.
    static Engine::GameObject* OverlayObject();
    static bool IsRewardedVideoShowing();
    static bool IsInterstitialShowing();
    // The banner strip on screen, or null.
    static Engine::GameObject* BannerObject();
    static int BannerLoadRequests();
    static int InterstitialLoadRequests();

    // Forgets everything but the availability setting (tests; a new engine does it by itself).
    static void Reset();

    // Called by the network's own object once per frame with the unscaled frame time.
    static void Tick(float seconds);
};

}  // namespace Kestrune::Platform
