#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/widgets/ParticleBurst.h"
#include "game/backend/PendingMatches.h"
#include "game/persistence/SaveBatch.h"
#include "game/persistence/SaveData.h"
#include "game/services/LudoAnalytics.h"
#include "game/services/ads/AdsManager.h"
#include "game/menus/wallet/CountUI.h"

namespace Kestrune::UI {

// A wallet display with its plus button: follows its manager's value, throws particles when it
// rises, and tops the wallet up after a watched rewarded advertisement. `Kind` names the
// manager, the analytics event of the plus button and the reward.
template <typename Kind>
class CurrencyUI : public CountUI {
public:
    Engine::Ref<ParticleBurst> Particles;

    // The plus button.
    void Add() {
        LudoAnalytics::LogEvent(Kind::AddEvent);
        Engine::Ref<CurrencyUI> self(this);
        Ads::AdsManager::WatchRewardedAd(Kind::Purpose, [self](bool watched, const std::string& token) {
            if (!watched) return;
            // The reward is the player's even when the display went away meanwhile.
            if (CurrencyUI* ui = self.Get(); ui && ui->m_AudioSource) ui->m_AudioSource->Play();
            // Shown now; the server pays it when it redeems the network's completion token.
            DataPersistence::SaveBatch together;
            Kind::Manager::Add(Kind::Reward, false);
            PlayFab::PendingMatches::AddAdReward(token, Kind::IsCoins ? Kind::Reward : 0, Kind::IsCoins ? 0 : Kind::Reward);
        });
    }

    // The last value received from the manager.
    int Count() const { return m_Count; }

protected:
    void Awake() override {
        m_AudioSource = this->template GetComponent<Engine::AudioSource>();
        m_Count = DataPersistence::SaveData::HasState() ? Kind::Manager::Get() : 0;
        m_Subscription = Kind::Manager::OnCountChanged().Subscribe([this](int newCount) { HandleCountChanged(newCount); });
    }
    void Start() override { InitCountUI(m_Count); }
    void OnDestroy() override { m_Subscription.Unsubscribe(); }

private:
    void HandleCountChanged(int newCount) {
        SetValue(newCount);
        if (newCount > m_Count)
            if (ParticleBurst* p = Particles.Get()) p->Play();
        m_Count = newCount;
    }

    int m_Count = 0;
    Engine::Ref<Engine::AudioSource> m_AudioSource;
    Engine::Subscription m_Subscription;
};

}  // namespace Kestrune::UI
