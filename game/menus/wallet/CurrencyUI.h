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
#include "game/menus/wallet/RewardOfferPopup.h"

namespace Kestrune::UI {

// A wallet display with its plus button: follows its manager's value, throws particles when it
// rises, and tops the wallet up after a watched rewarded advertisement. With an Offer, the plus
// button first says what the advertisement gives and afterwards what it gave. `Kind` names the
// manager, the analytics event of the plus button, the reward and its unit.
template <typename Kind>
class CurrencyUI : public CountUI {
public:
    Engine::Ref<ParticleBurst> Particles;
    Engine::Ref<RewardOfferPopup> Offer;

    // The plus button.
    void Add() {
        LudoAnalytics::LogEvent(Kind::AddEvent);
        Engine::Ref<CurrencyUI> self(this);
        if (RewardOfferPopup* offer = Offer.Get()) {
            offer->Ask(Kind::Reward, Kind::Unit, [self](int ticket) {
                if (CurrencyUI* ui = self.Get()) ui->WatchAd(ticket);
            });
            return;
        }
        WatchAd(0);
    }

    // `ticket`: the offer's, which hears how the advertisement ended.
    void WatchAd(int ticket) {
        Engine::Ref<CurrencyUI> self(this);
        Engine::Ref<RewardOfferPopup> offer = Offer;
        Ads::AdsManager::WatchRewardedAd(Kind::Purpose, [self, offer, ticket](bool watched, const std::string& token) {
            if (!watched) {
                if (RewardOfferPopup* o = offer.Get()) o->NotGiven(ticket);
                return;
            }
            // The reward is the player's even when the display went away meanwhile.
            if (CurrencyUI* ui = self.Get(); ui && ui->m_AudioSource) ui->m_AudioSource->Play();
            // Shown now; the server pays it when it redeems the network's completion token.
            {
                DataPersistence::SaveBatch together;
                Kind::Manager::Add(Kind::Reward, false);
                PlayFab::PendingMatches::AddAdReward(token, Kind::IsCoins ? Kind::Reward : 0,
                                                     Kind::IsCoins ? 0 : Kind::Reward);
            }
            if (RewardOfferPopup* o = offer.Get()) o->Given(ticket, Kind::Reward, Kind::Unit);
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
