#include "game/services/ads/AdsManager.h"

#include "game/services/LudoAnalytics.h"
#include "game/services/ads/adapters/IronSourceAdapter.h"

namespace Kestrune::Ads {

void AdsManager::Awake() {
    if (m_Initialized) return;
    m_Adapter = std::make_unique<Adapters::IronSourceAdapter>();
    m_Adapter->Init();
    m_Initialized = true;
}

void AdsManager::OnEnable() {
    if (!m_Adapter) return;
    ++m_Listening;
    m_Adapter->RegisterEvents();
    m_WatchedSubscription = m_Adapter->OnAdWatched().Subscribe([this] { HandleAdWatched(); });
    m_FailedSubscription = m_Adapter->OnAdWatchedFailed().Subscribe([this] { HandleAdWatchedFailed(); });
}

void AdsManager::OnDisable() {
    if (m_WatchedSubscription.Active()) {
        --m_Listening;
        // Another scene's manager may still be up (a scene change enables the new one first).
        if (m_Adapter && m_Listening == 0) m_Adapter->UnregisterEvents();
    }
    m_WatchedSubscription.Unsubscribe();
    m_FailedSubscription.Unsubscribe();
}

void AdsManager::HandleAdWatched() {
    LudoAnalytics::LogEvent(LudoAnalytics::EventWatchAd);
    // A copy: the callback may ask for the next video and so replace itself.
    if (auto callback = m_RewardedAdResultCallback) callback(true);
}

void AdsManager::HandleAdWatchedFailed() {
    if (auto callback = m_RewardedAdResultCallback) callback(false);
}

void AdsManager::WatchRewardedAd(std::function<void(bool)> onAdWatched) {
    m_RewardedAdResultCallback = std::move(onAdWatched);
    if (m_Adapter && m_Listening > 0)
        m_Adapter->ShowRewardedAd();
    else if (auto callback = m_RewardedAdResultCallback)
        callback(false);  // no manager in this scene: nobody would hear the network's answer
}

void AdsManager::ShowBanner() {
    if (m_Adapter) m_Adapter->ShowBannerAd();
}

void AdsManager::HideBanner() {
    if (m_Adapter) m_Adapter->HideBannerAd();
}

void AdsManager::ShowInterstitial() {
    if (m_Adapter && m_Adapter->IsInterstitialAdReady()) m_Adapter->ShowInterstitialAd();
}

void AdsManager::OnApplicationPause(bool isPaused) {
    if (m_Adapter) m_Adapter->OnPauseChanged(isPaused);
}

void AdsManager::ResetForTesting() {
    m_Adapter.reset();
    m_RewardedAdResultCallback = nullptr;
    m_Initialized = false;
    m_Listening = 0;
}

}  // namespace Kestrune::Ads
