// The start screen's wallet and its way into a match: the set-up popup for both types and the
// entry advertisement's offer.
#include <filesystem>
#include <set>
#include <string>

#include "MenuFixture.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderService.h"
#include "game/match_ui/ConfirmExitPopup.h"
#include "game/match_ui/GameStartHandler.h"
#include "game/widgets/Popup.h"
#include "game/persistence/SaveData.h"
#include "game/menus/StartController.h"
#include "game/menus/wallet/CoinsUI.h"
#include "game/menus/wallet/GemsUI.h"
#include "game/menus/tabs/TabControls.h"
#include "game/match/MatchSpeed.h"
#include "game/menus/SettingsPopup.h"
#include "game/services/Utils.h"
#include "game/widgets/NetworkChecker.h"
#include "platform/AppExit.h"

namespace Kestrune::TestSupport {
namespace {

using namespace Enums;
using DataPersistence::SaveData;

class StartMenuFlow : public MenuFixture {};

// The menu shows the wallet; the set-up popup covers the menu (a tap through it reaches
// nothing), and leaving a match lands here again with the settings back at their defaults.
TEST_F(StartMenuFlow, TheMenuShowsTheWalletAndOpensTheSetupPopup) {
    SaveData::State().Currency = {730, 12};
    m_Runner->LoadScene("3. Start");
    m_Runner->Step();
    auto* coins = E().FindObjectOfType<UI::CoinsUI>();
    auto* gems = E().FindObjectOfType<UI::GemsUI>();
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(coins->CountText->text, "730");
    EXPECT_EQ(gems->CountText->text, "12");

    Press("Pass and play");
    RunFor(Popup::AnimationDuration);
    auto* handler = E().FindObjectOfType<GameStartHandler>();
    ASSERT_TRUE(handler->GetComponent<Popup>()->IsOpen());
    Engine::Input::Get().InjectTap({-360, -190});  // the left end of "Play vs bots", under the panel
    RunFor(0.8);
    EXPECT_EQ(handler->TitleText->text, "Local");

    TapOn("Battle");
    Press("Start");
    ASSERT_TRUE(m_Runner->RunUntil([&] { return E().ActiveScene() == "4. Game"; }, 4));
    EXPECT_EQ(GameManager::GetGameMode(), GameMode::Battle);
    auto* leave = E().FindObjectOfType<ConfirmExitPopup>(true);
    ASSERT_NE(leave, nullptr);
    leave->OnClickYes();
    m_Runner->Step();
    EXPECT_EQ(E().ActiveScene(), "3. Start");
    EXPECT_EQ(GameManager::Chosen().Mode, GameMode::Classic) << "the settings return to their defaults";
    EXPECT_EQ(E().FindObjectOfType<UI::CoinsUI>()->CountText->text, "730") << "pass and play is free";
}

// The back key on the start screen: from another tab it goes Home; on Home it asks before the
// game closes, a second press keeps playing, and Leave asks the window to close.
TEST_F(StartMenuFlow, TheBackKeyGoesHomeThenAsksBeforeLeavingTheGame) {
    m_Runner->LoadScene("3. Start");
    m_Runner->Step();
    auto* tabs = E().FindObjectOfType<Tabs::TabControls>();
    ASSERT_TRUE(tabs);
    Engine::GameObject* leaveObject = Engine::GameObject::Find("Confirm Leave");
    ASSERT_TRUE(leaveObject);
    Popup* leave = leaveObject->GetComponent<Popup>();
    const int quits = Platform::AppExit::Requests();
    auto back = [&] {
        Engine::Input::Get().InjectKey(Engine::Key::Escape);
        m_Runner->Step();
        RunFor(Popup::AnimationDuration + 0.1);
    };

    Press("Profile Tab");
    ASSERT_NE(tabs->CurrentTabIndex(), tabs->DefaultIndex);
    back();
    EXPECT_EQ(tabs->CurrentTabIndex(), tabs->DefaultIndex) << "back goes Home first";
    EXPECT_FALSE(leave->IsOpen());

    back();
    EXPECT_TRUE(leave->IsOpen()) << "on Home it asks";
    back();
    EXPECT_FALSE(leave->IsOpen()) << "a second press stays";
    EXPECT_EQ(Platform::AppExit::Requests(), quits);

    back();
    ASSERT_TRUE(leave->IsOpen());
    Press("Leave", leaveObject);
    EXPECT_EQ(Platform::AppExit::Requests(), quits + 1) << "Leave closes the game";
}

// The settings offer the match speed: each tap turns it between Normal and Fast, kept at once
// and shown on its button.
TEST_F(StartMenuFlow, TheSettingsTurnTheMatchSpeed) {
    m_Runner->LoadScene("3. Start");
    m_Runner->Step();
    Press("Menu Button");
    Press("Settings");
    RunFor(Popup::AnimationDuration + 0.1);
    auto* settings = E().FindObjectOfType<SettingsPopup>();
    ASSERT_TRUE(settings && settings->MatchSpeedText);
    EXPECT_EQ(settings->MatchSpeedText->text, "Normal");
    for (MatchSpeed::Speed expected : {MatchSpeed::Speed::Fast, MatchSpeed::Speed::Normal}) {
        Press("Speed", &settings->GetGameObject());
        EXPECT_EQ(MatchSpeed::Get(), expected);
        EXPECT_EQ(settings->MatchSpeedText->text, MatchSpeed::Name(expected));
    }
}

// Offline, the start screen plays on: the no-network overlay comes up only when a sign-in is
// tried from the settings, and its Close gives the screen back.
TEST_F(StartMenuFlow, TheNoNetworkOverlayComesOnlyWithASignInTriedOffline) {
    Utils::ForceOffline(true);
    m_Runner->LoadScene("3. Start");
    m_Runner->Step();
    auto* checker = E().FindObjectOfType<NetworkChecker>();
    ASSERT_TRUE(checker);
    EXPECT_FALSE(checker->IsShown()) << "offline play is not blocked";
    Press("Pass and play");
    RunFor(Popup::AnimationDuration);
    auto* setup = E().FindObjectOfType<GameStartHandler>();
    EXPECT_TRUE(setup->GetComponent<Popup>()->IsOpen());
    setup->Close();
    RunFor(Popup::AnimationDuration);

    Press("Menu Button");
    Press("Settings");
    RunFor(Popup::AnimationDuration);
    EXPECT_FALSE(checker->IsShown()) << "the switches work offline";
    Press("Facebook", &E().FindObjectOfType<SettingsPopup>()->GetGameObject());
    m_Runner->Step();
    EXPECT_TRUE(checker->IsShown()) << "signing in needs the network";
    Press("Close", &checker->GetGameObject());
    RunFor(Popup::AnimationDuration);
    EXPECT_FALSE(checker->IsShown());
    EXPECT_FALSE(E().FindObjectOfType<SettingsPopup>()->GetComponent<Popup>()->IsOpen());

    // Opened again, the settings start afresh.
    Press("Menu Button");
    Press("Settings");
    RunFor(Popup::AnimationDuration);
    EXPECT_FALSE(checker->IsShown());
    EXPECT_TRUE(E().FindObjectOfType<SettingsPopup>()->GetComponent<Popup>()->IsOpen());
    Utils::ForceOffline(false);
}

// The menu with its set-up popup open, as a player sees it, for both types; and the offer of
// the entry advertisement.
TEST_F(StartMenuFlow, SetupPicturesAreDrawnAndSaved) {
    auto r = std::make_unique<Engine::OffscreenRenderer>(540, 960);
    Engine::OffscreenRenderer* off = r.get();
    ASSERT_TRUE(off->Ok()) << off->Error();
    Engine::RenderService::Get().SetRenderer(std::move(r));
    SaveData::State().Currency = {40, 5};
    m_Runner->LoadScene("3. Start");
    m_Runner->Step();
    auto brightness = [&](Engine::Vec2 canvas, int channel) {
        Engine::Vec2 p = off->GetViewport().CanvasToScreen(canvas);
        return int((off->PixelAt(int(p.x), int(p.y)) >> (16 - 8 * channel)) & 0xff);
    };
    struct Shot {
        const char* Way;
        std::vector<const char*> Options;
        const char* File;
    } shots[] = {{"Play vs bots", {"Battle", "3", "Colour 1"}, "setup-offline.png"},
                 {"Pass and play", {"4", "Colour 2"}, "setup-local.png"}};
    for (const auto& s : shots) {
        SCOPED_TRACE(s.File);
        Press(s.Way);
        RunFor(0.8);
        for (const char* option : s.Options) {
            TapOn(option);
            RunFor(0.4);
        }
        std::set<uint32_t> colours;
        for (int y = 0; y < 960; y += 8)
            for (int x = 0; x < 540; x += 8) colours.insert(off->PixelAt(x, y) & 0xffffff);
        EXPECT_GT(colours.size(), 150u) << "a real screen, not a flat fill";
        Engine::Vec3 start = Engine::GameObject::Find("Start")->GetTransform().Position();
        Engine::Vec2 green{start.x - 170, start.y};  // left of the caption
        EXPECT_GT(brightness(green, 1), brightness(green, 0) + 60) << "the green play button";
        ASSERT_TRUE(off->SavePng(ScreenshotDir() / s.File)) << off->Error();
        Press("Back");
        RunFor(0.8);
    }
    // Short of the fee, Play offers the advertisement.
    Press("Play vs bots");
    RunFor(0.8);
    Press("Start");
    RunFor(0.8);
    ASSERT_NE(Engine::GameObject::Find("Watch"), nullptr);
    Engine::Vec3 coin = Engine::GameObject::Find("Entry Ad")->FindInChildren("Coin")->GetTransform().Position();
    const Engine::Vec2 rim{coin.x - 70, coin.y};  // the gold, left of the star
    EXPECT_GT(brightness(rim, 0), brightness(rim, 2) + 60) << "the gold coin";
    ASSERT_TRUE(off->SavePng(ScreenshotDir() / "setup-entry-ad.png")) << off->Error();
}

}  // namespace
}  // namespace Kestrune::TestSupport
