#pragma once
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "game/common/Enums.h"

namespace Kestrune {

class GameStartHandler;
class Player;
class Popup;
class RankUI;

// The end of a match: ranks every seat by score, shows each rank's portrait, name and reward,
// pays the player's reward against bots, counts the match in the statistics, plays the win or
// loss jingle, and leads back to the start screen or to the next match's set-up.
class GameResultsPopup : public Engine::Component {
public:
    static constexpr float LobbyDelay = 0.51f;
    static constexpr const char* YouSuffix = " (You)";
    static constexpr const char* FreeMatchText = "A free match: no coins are paid.";

    Engine::Ref<Engine::GameObject> CanvasObject;
    // The popup's title: who won.
    Engine::Ref<Engine::Text> TitleText;
    // Under the rows in pass-and-play, where the rewards are shown but nobody is paid.
    Engine::Ref<Engine::Text> FreeMatchNote;
    Engine::Ref<GameStartHandler> StartHandler;
    Engine::Ref<Engine::GameObject> CelebrateEffect;
    Engine::AudioClipPtr GameWonAudioClip;
    Engine::AudioClipPtr GameLostAudioClip;
    Engine::Ref<Engine::AudioSource> GameResultsAudioSource;
    std::vector<Engine::Ref<RankUI>> Ranks;
    std::vector<Engine::SpritePtr> ProfileSprites;
    // All four seats in scene order, those out of this match included (they score 0).
    std::vector<Engine::Ref<Player>> Players;

    // The seats in rank order with each one's reward, once the match has ended (the first
    // `seat count` entries are the ranked seats of the match).
    using Ranking = std::vector<std::pair<Enums::PlayerId, int>>;
    Engine::Event<const Ranking&> OnRanked;
    const Ranking& GetRanking() const { return m_Ranking; }

    // Coins for a rank in a match of `seats` seats.
    static int RewardFor(int rank, int seats);

    void OnLobbyButtonClicked();
    void OnNextGameButtonClicked();
    void OpenStartScreen();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    void HandleGameEnd();
    void UpdateStats(const Player& winner);
    void UpdateRankUI(size_t row, const Player& seat, int reward);
    void RewardMainPlayer(int reward);

    Engine::Ref<Popup> m_Popup;
    Ranking m_Ranking;
    bool m_Ended = false;
};

}  // namespace Kestrune
