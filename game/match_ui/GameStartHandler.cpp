/*
 * Carries the set-up choices from the buttons to a started match. Open writes the game type and
 * the remembered bot level to GameManager, then highlights the rows. PlayGame tries PayEntryFee:
 * success leads straight to StartMatch, while a short balance opens the ad offer, from which
 * HandleAdWatched takes the fee and joins the same path later. StartMatch locks the Play button
 * and launches the coroutine that asks the server first in a bot match and then loads the game
 * scene.
 */
#include "game/match_ui/GameStartHandler.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/async/Routine.h"
#include "game/backend/ServerMatchStart.h"
#include "game/common/Constants.h"
#include "game/navigation/SceneLoader.h"
#include "game/match/GameManager.h"
#include "game/match_ui/EntryAdPopup.h"
#include "game/widgets/Popup.h"
#include "game/services/Logger.h"
#include "game/wallet/CoinsManager.h"

namespace Kestrune {

using Enums::GameMode;
using Enums::GameType;
using Enums::PlayerColor;
using Enums::PlayersCount;
using Managers::CoinsManager;

void GameStartHandler::Awake() { m_Popup = GetComponent<Popup>(); }

void GameStartHandler::Open(GameType gameType) {
    const bool bots = gameType == GameType::WithBot;
    if (Engine::Text* t = TitleText.Get()) t->SetText(bots ? "Offline" : "Local");
    if (Engine::Text* t = SubtitleText.Get()) t->SetText(bots ? OfflineSubtitle : LocalSubtitle);
    Compact(!bots);
    GameManager::SetGameType(gameType);
    if (Engine::GameObject* fee = EntryFeeDisplay.Get()) fee->SetActive(GameManager::MatchRules().HasFeeAndRewards());
    if (Engine::GameObject* bots = BotLevelRow.Get()) bots->SetActive(gameType == GameType::WithBot);
    // Goes to GameManager directly, as this class's own SetBotLevel would also write the
    // preference store. It must come before the highlighting below, where the rows read the
    // current settings.
    GameManager::SetBotLevel(RememberedBotLevel());
    for (const ChoiceRow& row : Rows)
        if (UI::SelectableButtons* b = row.Buttons.Get(); b && row.Current) b->Highlight(row.Current());
    if (Popup* p = m_Popup.Get()) p->Open();
}

void GameStartHandler::Compact(bool compact) {
    Engine::GameObject* panel = Layout.Panel.Get();
    if (!panel || !panel->GetRectTransform()) return;
    // Positions are worked out from the stored full layout, not from where things are now, so
    // repeated opens do not add up and a cut of 0 restores everything. With Height 600 and Cut 100
    // the panel becomes 500 high, a part above at 200 moves to 150 and one below at -200 moves to
    // -150.
    const float cut = compact ? Layout.Cut : 0;
    Engine::RectTransform* rect = panel->GetRectTransform();
    rect->SetSize({rect->Size().x, Layout.Height - cut});
    auto move = [](const Placed& p, float y) {
        if (Engine::GameObject* g = p.Object.Get()) {
            Engine::Vec3 at = g->GetTransform().LocalPosition();
            at.y = y;
            g->GetTransform().SetLocalPosition(at);
        }
    };
    for (const Placed& p : Layout.Above) move(p, p.Y - cut / 2);
    for (const Placed& p : Layout.Below) move(p, p.Y + cut / 2);
}

void GameStartHandler::SetGameModeClassic() { GameManager::SetGameMode(GameMode::Classic); }
void GameStartHandler::SetGameModeBattle() { GameManager::SetGameMode(GameMode::Battle); }
void GameStartHandler::SetPlayerColorBlue() { GameManager::SetPlayerColor(PlayerColor::Blue); }
void GameStartHandler::SetPlayerColorRed() { GameManager::SetPlayerColor(PlayerColor::Red); }
void GameStartHandler::SetPlayerColorGreen() { GameManager::SetPlayerColor(PlayerColor::Green); }
void GameStartHandler::SetPlayerColorYellow() { GameManager::SetPlayerColor(PlayerColor::Yellow); }
void GameStartHandler::SetPlayerCountTwo() { GameManager::SetPlayerCount(PlayersCount::Two); }
void GameStartHandler::SetPlayerCountThree() { GameManager::SetPlayerCount(PlayersCount::Three); }
void GameStartHandler::SetPlayerCountFour() { GameManager::SetPlayerCount(PlayersCount::Four); }

Enums::BotLevel GameStartHandler::RememberedBotLevel() {
    const int stored = Engine::PreferenceStore::Current().GetInt(BotLevelKey, 0);
    // Checked before the cast, so a stored -1 or a number past Hard never becomes a level. This
    // relies on Hard having the highest value.
    if (stored < 0 || stored > static_cast<int>(Enums::BotLevel::Hard)) return Enums::BotLevel::Easy;
    return static_cast<Enums::BotLevel>(stored);
}

void GameStartHandler::SetBotLevel(Enums::BotLevel level) {
    GameManager::SetBotLevel(level);
    Engine::PreferenceStore& store = Engine::PreferenceStore::Current();
    store.SetInt(BotLevelKey, static_cast<int>(level));
    // A failed write is only logged; the level already holds for the coming match.
    if (!store.Flush()) Logger::LogWarning("The bot level could not be written: " + store.LastFlushError());
}

void GameStartHandler::Close() {
    if (Popup* p = m_Popup.Get()) p->Close();
    OnCloseButtonClicked.Raise();
}

void GameStartHandler::PlayGame(Engine::Button* button) {
    if (m_Starting) return;
    // Kept before the fee is tried, because the ad path reaches StartMatch later, without the
    // button at hand.
    m_PlayButton = button;
    if (!PayEntryFee()) {
        if (EntryAdPopup* offer = AdPopup.Get()) {
            offer->Open();
            // Replacing the subscription drops the one of an earlier Play: one listener.
            m_AdWatched = offer->OnAdWatched.Subscribe([this] { HandleAdWatched(); });
        }
        // m_Starting is still false here, so Play can be pressed again if the ad is not watched.
        return;
    }
    StartMatch();
}

bool GameStartHandler::PayEntryFee() {
    // The chosen type, not the running match's (this popup also opens over a finished match).
    GameManager::SetEntryFeePaid(false);
    // Cleared on every try, ahead of the early returns, so no match id, die seed or ad token of an
    // earlier match carries over into this one.
    GameManager::SetServerMatch(std::nullopt, std::nullopt);
    GameManager::SetEntryAdToken({});
    if (!MatchState::RulesSettings(GameManager::Chosen()).HasFeeAndRewards()) return true;
    // A balance equal to the fee is enough.
    if (CoinsManager::Get() < Constants::EntryFee) return false;
    // Shown here; the server takes the fee when it starts the match.
    CoinsManager::Use(Constants::EntryFee, false);
    GameManager::SetEntryFeePaid(true);
    return true;
}

void GameStartHandler::HandleAdWatched() {
    if (m_Starting) return;
    // Dropped before the fee is taken, so a further OnAdWatched cannot charge it twice.
    m_AdWatched.Unsubscribe();
    // The reward has just been shown, so the balance holds the fee.
    CoinsManager::Use(Constants::EntryFee, false);
    GameManager::SetEntryFeePaid(true);
    EntryAdPopup* offer = AdPopup.Get();
    StartMatch(offer ? offer->TakeToken() : std::string());
}

void GameStartHandler::StartMatch(const std::string& entryAdToken) {
    // Set before the coroutine runs, so a second Play or a late ad cannot start another match
    // while the server is being asked.
    m_Starting = true;
    if (Engine::Button* b = m_PlayButton.Get()) b->interactable = false;
    Engine::StartRoutine(this, StartThroughServer(entryAdToken));
}

// The token is taken by value because the coroutine outlives the caller's string: a reference
// could dangle after the co_await.
Engine::Task<void> GameStartHandler::StartThroughServer(std::string entryAdToken) {
    if (GameManager::Chosen().Type == GameType::WithBot) {
        const auto started =
            co_await PlayFab::ServerMatchStart::Request(MatchState::RulesSettings(GameManager::Chosen()), entryAdToken);
        // An empty answer does not stop the match; it goes on to the load below without a server
        // match id or seed.
        if (started) {
            GameManager::SetServerMatch(started->MatchId, started->DieSeed);
        } else {
            // Offline: the token goes with the match's log, to pay the fee when it is settled.
            GameManager::SetEntryAdToken(entryAdToken);
        }
    }
    // From a match, the choice travels with the load: the settings reset when this scene closes.
    SceneLoader::LoadWithLoadingScene(SceneLoader::Scene::Game,
                                      KeepChoicesForNextMatch ? std::any(GameManager::Chosen()) : std::any());
}

}  // namespace Kestrune
