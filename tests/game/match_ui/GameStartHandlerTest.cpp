// The match set-up popup on the temporary menu: choices written at once, the entry fee of a
// match against bots, and the advertisement that pays a missing fee.
#include <string>
#include <vector>

#include "../menus/MenuFixture.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "game/scenes/LoadingScene.h"
#include "game/match_ui/EntryAdPopup.h"
#include "game/match_ui/GameStartHandler.h"
#include "game/widgets/Popup.h"
#include "game/persistence/SaveData.h"
#include "game/wallet/CoinsManager.h"

namespace Kestrune::TestSupport {
namespace {

using namespace Enums;
using DataPersistence::SaveData;
using Managers::CoinsManager;
using Platform::AdNetwork;

class GameStartHandlerTest : public MenuFixture {
protected:
    void OpenMenu(int coins) {
        SaveData::State().Currency.Coins = coins;
        SaveData::SaveLocal();
        m_Runner->LoadScene("3. Start");
        m_Runner->Step();
        ASSERT_TRUE(m_Runner->RunUntil([] { return AdNetwork::IsInitialized(); }, 3));
    }
    GameStartHandler* Handler() { return E().FindObjectOfType<GameStartHandler>(true); }
    Popup* SetupPopup() { return Handler()->GetComponent<Popup>(); }
    Popup* Offer() { return E().FindObjectOfType<EntryAdPopup>(true)->GetComponent<Popup>(); }
    Engine::Button* PlayButton() { return Engine::GameObject::Find("Start")->GetComponent<Engine::Button>(); }
    void OpenSetup(const char* way) {
        Press(way);
        RunFor(Popup::AnimationDuration + 0.05);
        ASSERT_TRUE(SetupPopup()->IsOpen()) << way;
    }
};

// The fee cases: pass-and-play is free; against bots 100 coins are taken before the match
// loads; short of them the offer appears, and a watched advertisement pays the fee (the reward
// counts as earnings) and starts the match, once however often the offer was opened.
TEST_F(GameStartHandlerTest, TheEntryFeeIsPaidOnceOrOfferedByAnAdvertisement) {
    enum class Ad { None, Watched, WatchedClosedFirst, ClosedEarly, Unavailable };
    struct Case {
        const char* Name;
        const char* Way;
        int Coins;
        int OfferOpenings;  // Play presses that show the offer (closed again with "No Thanks" but the last)
        Ad How;
        int CoinsAfter;
        int EarningsGained;
        std::vector<int> Announced;  // the balances the coin display was told, in order
        bool Starts;
    } cases[] = {
        {"pass and play with no coins", "Pass and play", 0, 0, Ad::None, 0, 0, {}, true},
        {"bots with exactly the fee", "Play vs bots", 100, 0, Ad::None, 0, 0, {0}, true},
        {"bots with plenty", "Play vs bots", 500, 0, Ad::None, 400, 0, {400}, true},
        {"bots with 40, advertisement watched", "Play vs bots", 40, 1, Ad::Watched, 40, 100, {140, 40}, true},
        {"bots with 40, closed reported before rewarded", "Play vs bots", 40, 1, Ad::WatchedClosedFirst, 40, 100, {140, 40}, true},
        {"bots with 40, the offer opened three times", "Play vs bots", 40, 3, Ad::Watched, 40, 100, {140, 40}, true},
        {"bots with 40, advertisement closed early", "Play vs bots", 40, 1, Ad::ClosedEarly, 40, 0, {}, false},
        {"bots with 40, no advertisement to show", "Play vs bots", 40, 1, Ad::Unavailable, 40, 0, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Loaded.clear();
        OpenMenu(c.Coins);
        AdNetwork::SetAvailable(c.How != Ad::Unavailable);
        AdNetwork::SetClosedBeforeRewarded(c.How == Ad::WatchedClosedFirst);
        const int earnings = SaveData::State().Player.TotalEarnings;
        std::vector<int> announced;
        auto sub = CoinsManager::OnCountChanged().Subscribe([&](int v) { announced.push_back(v); });

        OpenSetup(c.Way);
        for (int i = 0; i < c.OfferOpenings; ++i) {
            Press("Start");
            RunFor(Popup::AnimationDuration);
            ASSERT_TRUE(Offer()->IsOpen()) << "opening " << i;
            EXPECT_TRUE(PlayButton()->interactable) << "Play stays active while the fee is unpaid";
            if (i + 1 < c.OfferOpenings) {
                Press("No Thanks");
                RunFor(Popup::AnimationDuration);
            }
        }
        if (c.How == Ad::None) {
            Press("Start");
        } else {
            Press("Watch");
            if (c.How == Ad::ClosedEarly) AdNetwork::CloseAd();
            RunFor(AdNetwork::RewardedSeconds + 0.2);
        }
        RunFor(0.2);

        EXPECT_EQ(CoinsManager::Get(), c.CoinsAfter);
        EXPECT_EQ(SaveData::State().Player.TotalEarnings, earnings + c.EarningsGained);
        EXPECT_EQ(announced, c.Announced);
        EXPECT_EQ(LoadsOf("5. Loading"), c.Starts ? 1 : 0);
        if (c.Starts) {
            EXPECT_EQ(LoadingScene::TargetScene(), SceneLoader::Scene::Game);
            ASSERT_TRUE(m_Runner->RunUntil([&] { return E().ActiveScene() == "4. Game"; }, 4));
            EXPECT_EQ(LoadsOf("4. Game"), 1);
            EXPECT_EQ(CoinsManager::Get(), c.CoinsAfter) << "nothing else is taken on the way in";
        } else {
            EXPECT_EQ(E().ActiveScene(), "3. Start");
            EXPECT_TRUE(Offer()->IsOpen()) << "the offer stays open and can be closed";
            EXPECT_TRUE(PlayButton()->interactable);
        }
        AdNetwork::SetAvailable(true);
    }
}

// Each choice goes into the match settings as it is made; the title and the fee follow the type
// passed to Open; Back closes without starting and tells its listeners.
TEST_F(GameStartHandlerTest, ChoicesAreWrittenAtOnceAndTheTitleFollowsTheType) {
    struct Case {
        const char* Name;
        const char* Way;
        std::vector<const char*> Options;
        const char* Title;
        bool FeeShown;
        GameType Type;
        GameMode Mode;
        PlayersCount Players;
        PlayerColor Color;
    } cases[] = {
        {"bots with the defaults", "Play vs bots", {}, "Offline", true, GameType::WithBot, GameMode::Classic,
         PlayersCount::Two, PlayerColor::Blue},
        {"pass and play, battle, four, green", "Pass and play", {"Battle", "4", "Colour 2"}, "Local", false,
         GameType::Local, GameMode::Battle, PlayersCount::Four, PlayerColor::Green},
        {"a changed mind counts last", "Play vs bots", {"Battle", "Classic", "3", "Colour 1", "Colour 3"}, "Offline",
         true, GameType::WithBot, GameMode::Classic, PlayersCount::Three, PlayerColor::Yellow},
    };
    OpenMenu(500);
    int closes = 0;
    auto sub = Handler()->OnCloseButtonClicked.Subscribe([&] { ++closes; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        GameManager::ResetAll();
        OpenSetup(c.Way);
        EXPECT_EQ(Handler()->TitleText->text, c.Title);
        EXPECT_EQ(Handler()->SubtitleText->text,
                  c.FeeShown ? GameStartHandler::OfflineSubtitle : GameStartHandler::LocalSubtitle);
        EXPECT_EQ(Handler()->EntryFeeDisplay->ActiveSelf(), c.FeeShown);
        {
            // The panel closes up over what it leaves out: the buttons sit one gap under the
            // last shown part, and everything stays inside the panel.
            Engine::GameObject* content = SetupPopup()->Content.Get();
            auto rect = [content](const char* name) { return content->FindInChildren(name)->GetRectTransform()->WorldRect(); };
            const Engine::Rect panel = content->GetRectTransform()->WorldRect();
            const Engine::Rect last = c.FeeShown ? rect("Entry Fee") : rect("Colour");
            const Engine::Rect back = rect("Back");
            EXPECT_GT(last.y - back.Max().y, 40);
            EXPECT_LT(last.y - back.Max().y, 160) << "no empty gap above the buttons";
            EXPECT_GT(back.y, panel.y);
            EXPECT_LT(rect("Subtitle").Max().y, panel.Max().y);
            EXPECT_LT(rect("Mode").Max().y, rect("Subtitle").y);
        }
        for (const char* option : c.Options) {
            TapOn(option);
            RunFor(0.3);
        }
        const auto chosen = GameManager::Chosen();
        EXPECT_EQ(chosen.Type, c.Type);
        EXPECT_EQ(chosen.Mode, c.Mode);
        EXPECT_EQ(chosen.Count, c.Players);
        EXPECT_EQ(chosen.Color, c.Color);
        const int before = closes;
        Press("Back");
        RunFor(Popup::AnimationDuration);
        EXPECT_FALSE(SetupPopup()->IsOpen());
        EXPECT_EQ(closes, before + 1);
    }
    // Reopened after the settings went back to their defaults, the rows show the defaults.
    GameManager::ResetAll();
    OpenSetup("Play vs bots");
    for (const auto& row : Handler()->Rows) EXPECT_EQ(row.Buttons->ActiveIndex, row.Current()) << row.Buttons->GetGameObject().Name();
    EXPECT_EQ(E().ActiveScene(), "3. Start");
    EXPECT_EQ(CoinsManager::Get(), 500) << "backing out takes nothing";
}

// The bots' level is offered against bots only; the choice is the player's standing one: kept
// in the preference store, chosen again each time the popup opens, even after the settings went
// back to their defaults; a stored value the game does not know reads as Easy.
TEST_F(GameStartHandlerTest, TheBotLevelIsOfferedAgainstBotsAndRemembered) {
    // The menu as the player sees it; no advertisement is needed here.
    m_Runner->LoadScene("3. Start");
    m_Runner->Step();
    GameManager::ResetAll();
    OpenSetup("Pass and play");
    EXPECT_FALSE(Handler()->BotLevelRow->ActiveSelf());
    Press("Back");
    RunFor(Popup::AnimationDuration);

    OpenSetup("Play vs bots");
    ASSERT_TRUE(Handler()->BotLevelRow->ActiveInHierarchy());
    EXPECT_EQ(GameManager::Chosen().Bots, BotLevel::Easy);
    struct Case {
        const char* option;
        BotLevel level;
    };
    for (const Case& c : {Case{"Hard", BotLevel::Hard}, Case{"Normal", BotLevel::Normal}, Case{"Hard", BotLevel::Hard}}) {
        SCOPED_TRACE(c.option);
        TapOn(c.option);
        RunFor(0.3);
        EXPECT_EQ(GameManager::Chosen().Bots, c.level);
        EXPECT_EQ(Engine::PreferenceStore::Current().GetInt(GameStartHandler::BotLevelKey, -1), static_cast<int>(c.level));
    }
    Press("Back");
    RunFor(Popup::AnimationDuration);

    GameManager::ResetAll();
    EXPECT_EQ(GameManager::Chosen().Bots, BotLevel::Easy);
    OpenSetup("Play vs bots");
    EXPECT_EQ(GameManager::Chosen().Bots, BotLevel::Hard);
    const auto& bots = Handler()->Rows.back();
    EXPECT_EQ(bots.Buttons.Get(), Handler()->BotLevelRow->GetComponent<UI::SelectableButtons>());
    EXPECT_EQ(bots.Buttons->ActiveIndex, static_cast<int>(BotLevel::Hard));
    Press("Back");
    RunFor(Popup::AnimationDuration);

    for (int stored : {-1, 3, 99}) {
        Engine::PreferenceStore::Current().SetInt(GameStartHandler::BotLevelKey, stored);
        EXPECT_EQ(GameStartHandler::RememberedBotLevel(), BotLevel::Easy) << stored;
    }
}

}  // namespace
}  // namespace Kestrune::TestSupport
