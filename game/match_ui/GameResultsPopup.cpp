/*
 * Reacts to the first OnGameEnd of a match. HandleGameEnd sorts the live seats, takes the first as
 * the winner for the statistics, then walks the order to build the ranking, fill the rows and pay
 * seat One. After that it files the match record if there is one to claim, shows the canvas, opens
 * the popup and raises OnRanked. From there one button loads the start scene and the other hands
 * over to GameStartHandler.
 */
#include "game/match_ui/GameResultsPopup.h"

#include <algorithm>
#include <string>

#include "engine/core/Runtime.h"
#include "game/navigation/SceneLoader.h"
#include "game/match/GameManager.h"
#include "game/match/GamePlay.h"
#include "game/match/Player.h"
#include "game/match_ui/Avatar.h"
#include "game/match_ui/GameStartHandler.h"
#include "game/match_ui/MatchClaim.h"
#include "game/match_ui/RankUI.h"
#include "game/widgets/Popup.h"
#include "game/services/LudoAnalytics.h"
#include "game/services/ads/AdsManager.h"
#include "game/wallet/CoinsManager.h"
#include "game/wallet/ProfileManager.h"
#include "rules/RewardTable.h"

namespace Kestrune {

using Enums::PlayerId;

int GameResultsPopup::RewardFor(int rank, int seats) { return Rules::RewardTable::For(rank, seats); }

void GameResultsPopup::Awake() { m_Popup = GetComponent<Popup>(); }

void GameResultsPopup::Start() {
    const size_t shown = static_cast<size_t>(GameManager::GetPlayerCount());
    // Rows past the seat count are hidden: with two seats only rows 0 and 1 stay active.
    for (size_t i = 0; i < Ranks.size(); ++i)
        if (RankUI* row = Ranks[i].Get()) row->GetGameObject().SetActive(i < shown);
    if (Engine::GameObject* canvas = CanvasObject.Get()) canvas->SetActive(false);
    if (Engine::Text* note = FreeMatchNote.Get())
        note->GetGameObject().SetActive(!GameManager::MatchRules().HasFeeAndRewards());
}

void GameResultsPopup::OnEnable() {
    ListenWhileEnabled(GamePlay::OnGameEnd.Subscribe([this](Player*) { HandleGameEnd(); }));
}

void GameResultsPopup::HandleGameEnd() {
    if (m_Ended) return;  // rewards and statistics count once per match
    m_Ended = true;
    std::vector<Player*> order;
    for (const auto& ref : Players)
        if (Player* p = ref.Get()) order.push_back(p);
    if (order.empty()) return;
    // Equal scores keep the scene order of the seats, except that a seat out of this match never
    // ranks above one that played: with two seats, a real opponent who scored nothing is shown
    // second, not the empty seat between them.
    const auto count = GameManager::GetPlayerCount();
    // The score decides first, and playing only breaks a tie. Scores of 30, 0 (not playing) and 0
    // (playing) in scene order come out as 30, the playing 0, the empty 0.
    std::stable_sort(order.begin(), order.end(), [count](Player* a, Player* b) {
        const bool aPlays = GameManager::SeatPlays(a->Id, count), bPlays = GameManager::SeatPlays(b->Id, count);
        if (a->GetScore() != b->GetScore()) return a->GetScore() > b->GetScore();
        return aPlays && !bPlays;
    });

    UpdateStats(*order.front());
    const int seats = static_cast<int>(GameManager::GetPlayerCount());
    m_Ranking.clear();
    for (size_t i = 0; i < order.size(); ++i) {
        // Index 0 is rank 1. Seats out of this match get an entry in the ranking too, while rows
        // are filled only as far as Ranks reaches.
        const int reward = RewardFor(static_cast<int>(i) + 1, seats);
        m_Ranking.emplace_back(order[i]->Id, reward);
        if (i < Ranks.size()) UpdateRankUI(i, *order[i], reward);
        // Seat One is paid for whatever rank it reached, not only for a win.
        if (order[i]->Id == PlayerId::One) RewardMainPlayer(reward);
    }
    // The server pays and counts the match once it has proven its log; the device shows it now.
    if (MatchState* match = MatchState::Find(); match && match->MatchSettings() && !match->MatchSettings()->SeatOneBot)
        MatchClaim::File(match->Record);
    // Start switched the canvas off, so it has to be active again before the popup opens on it.
    if (Engine::GameObject* canvas = CanvasObject.Get()) canvas->SetActive(true);
    if (Popup* p = m_Popup.Get()) p->Open();
    // Raised last, so listeners find the ranking complete and the coins already added.
    OnRanked.Raise(m_Ranking);
}

void GameResultsPopup::UpdateStats(const Player& winner) {
    // A win means that seat One came first; any other winner counts as a loss, even in
    // pass-and-play.
    const bool won = winner.Id == PlayerId::One;
    if (won) {
        LudoAnalytics::LogEvent(LudoAnalytics::EventGameWin);
        ProfileManager::IncreaseGameWins();
    } else {
        LudoAnalytics::LogEvent(LudoAnalytics::EventGameLose, {{"winner", std::string(Enums::ToString(winner.Id))}});
        switch (winner.Id) {
            case PlayerId::Two: ProfileManager::IncreasePlayer2Wins(); break;
            case PlayerId::Three: ProfileManager::IncreasePlayer3Wins(); break;
            case PlayerId::Four: ProfileManager::IncreasePlayer4Wins(); break;
            case PlayerId::One: break;
        }
    }
    ProfileManager::IncreaseTotalGames();
    if (Engine::AudioSource* source = GameResultsAudioSource.Get()) {
        source->clip = won ? GameWonAudioClip : GameLostAudioClip;
        source->Play();
    }
    if (Engine::GameObject* effect = CelebrateEffect.Get()) effect->SetActive(won);
    if (Engine::Text* title = TitleText.Get()) {
        const std::string name = winner.ShownName();
        // Three outcomes: "You won!" for seat One, "Match over" for a winner without a name, and
        // otherwise the name, as in "Ana wins".
        title->SetText(won ? std::string("You won!") : name.empty() ? std::string("Match over") : name + " wins");
    }
}

void GameResultsPopup::UpdateRankUI(size_t row, const Player& seat, int reward) {
    RankUI* ui = Ranks[row].Get();
    if (!ui) return;
    ui->SetRewardText(std::to_string(reward));
    // The cast gives null when the seat's avatar is not an Avatar, so a null pointer can reach the
    // row.
    ui->SetAvatar(dynamic_cast<const Avatar*>(seat.GetAvatar()));
    std::string name = seat.ShownName();
    if (seat.Id == PlayerId::One) name += YouSuffix;
    ui->SetNameText(name);
}

void GameResultsPopup::RewardMainPlayer(int reward) {
    if (!GameManager::MatchRules().HasFeeAndRewards()) return;
    // Shown now; the server pays it when it settles the match.
    Managers::CoinsManager::Add(reward, false);
}

void GameResultsPopup::OnLobbyButtonClicked() {
    LudoAnalytics::LogEvent(LudoAnalytics::EventClickLobby);
    Ads::AdsManager::ShowInterstitial();
    if (Popup* p = m_Popup.Get()) p->Close();
    // The scene load waits LobbyDelay after the popup is told to close, instead of cutting it off
    // at once.
    Engine::Runtime::Current().GetScheduler().Invoke(LobbyDelay, [this] { OpenStartScreen(); }, InstanceId());
}

void GameResultsPopup::OnNextGameButtonClicked() {
    LudoAnalytics::LogEvent(LudoAnalytics::EventClickNext);
    Ads::AdsManager::ShowInterstitial();
    if (Popup* p = m_Popup.Get()) p->Close();
    // The next set-up opens with the game type just played.
    if (GameStartHandler* handler = StartHandler.Get()) handler->Open(GameManager::GetGameType());
}

void GameResultsPopup::OpenStartScreen() { SceneLoader::Load(SceneLoader::Scene::Start); }

}  // namespace Kestrune
