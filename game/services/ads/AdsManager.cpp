#include "game/services/ads/AdsManager.h"

#include "game/services/LudoAnalytics.h"
#include "game/services/ads/adapters/IronSourceAdapter.h"
#include "game/session/Session.h"

namespace Kestrune::Ads {
namespace {

// The session's ad network adapter, started by the first manager and reused by later scenes'.
struct AdsState {
    std::unique_ptr<IAdSdkAdapter> Adapter;
    std::function<void(bool)> RewardedAdResultCallback;
    // The token of the video that earned its reward, for the callback that asked for one.
    std::string CompletionToken;
    bool Initialized = false;
    // Managers enabled now; with none, nobody would hear the network's answer.
    int Listening = 0;
};

AdsState& Ads() { return Session::Current().Get<AdsState>(); }

}  // namespace

void AdsManager::Awake() {
    if (Ads().Initialized) return;
    Ads().Adapter = std::make_unique<Adapters::IronSourceAdapter>();
    Ads().Adapter->Init();
    Ads().Initialized = true;
}

void AdsManager::OnEnable() {
    if (!Ads().Adapter) return;
    ++Ads().Listening;
    Ads().Adapter->RegisterEvents();
    m_WatchedSubscription = Ads().Adapter->OnAdWatched().Subscribe([this] { HandleAdWatched(); });
    m_FailedSubscription = Ads().Adapter->OnAdWatchedFailed().Subscribe([this] { HandleAdWatchedFailed(); });
}

void AdsManager::OnDisable() {
    if (m_WatchedSubscription.Active()) {
        // Not below none: a manager enabled before its session was reset counts no more.
        if (Ads().Listening > 0) --Ads().Listening;
        // Another scene's manager may still be up (a scene change enables the new one first).
        if (Ads().Adapter && Ads().Listening == 0) Ads().Adapter->UnregisterEvents();
    }
    m_WatchedSubscription.Unsubscribe();
    m_FailedSubscription.Unsubscribe();
}

void AdsManager::HandleAdWatched() {
    LudoAnalytics::LogEvent(LudoAnalytics::EventWatchAd);
    if (Ads().Adapter) Ads().CompletionToken = Ads().Adapter->TakeCompletionToken();
    // A copy: the callback may ask for the next video and so replace itself.
    if (auto callback = Ads().RewardedAdResultCallback) callback(true);
}

void AdsManager::HandleAdWatchedFailed() {
    if (auto callback = Ads().RewardedAdResultCallback) callback(false);
}

void AdsManager::WatchRewardedAd(std::function<void(bool)> onAdWatched) {
    WatchRewardedAd("", [onAdWatched = std::move(onAdWatched)](bool watched, const std::string&) {
        if (onAdWatched) onAdWatched(watched);
    });
}

void AdsManager::WatchRewardedAd(const std::string& purpose, TokenCallback onAdWatched) {
    Ads().CompletionToken.clear();
    Ads().RewardedAdResultCallback = [onAdWatched = std::move(onAdWatched)](bool watched) {
        if (onAdWatched) onAdWatched(watched, watched ? Ads().CompletionToken : std::string());
    };
    if (Ads().Adapter && Ads().Listening > 0)
        Ads().Adapter->ShowRewardedAd(purpose);
    else if (auto callback = Ads().RewardedAdResultCallback)
        callback(false);  // no manager in this scene: nobody would hear the network's answer
}

void AdsManager::ShowBanner() {
    if (Ads().Adapter) Ads().Adapter->ShowBannerAd();
}

void AdsManager::HideBanner() {
    if (Ads().Adapter) Ads().Adapter->HideBannerAd();
}

void AdsManager::ShowInterstitial() {
    if (Ads().Adapter && Ads().Adapter->IsInterstitialAdReady()) Ads().Adapter->ShowInterstitialAd();
}

void AdsManager::OnApplicationPause(bool isPaused) {
    if (Ads().Adapter) Ads().Adapter->OnPauseChanged(isPaused);
}

}  // namespace Kestrune::Ads
