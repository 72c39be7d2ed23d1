// Every scene a player reaches, as built: no text drawn smaller than 28 canvas units and nothing
// a tap can reach smaller than 110 units either way (Android's 48 dp on a phone about 411 dp
// wide). Sizes are canvas units of the 1080 x 1920 layout, so they hold at 360 x 640 and
// 540 x 960 alike (the canvas scales as a whole). The test prints each scene's smallest ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "../menus/MenuFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/match/GameManager.h"
#include "game/menus/tabs/TabControls.h"

namespace Kestrune::TestSupport {
namespace {

constexpr float SmallestText = 28;
constexpr float SmallestTarget = 110;

class SmallScreenSizes : public MenuFixture {
protected:
    // Every drawn text's size in canvas units (its own size times the scale it is drawn at).
    void CheckTexts(const std::string& where) {
        float smallest = 1e9f;
        std::string which;
        for (Engine::Text* t : E().FindObjectsOfType<Engine::Text>()) {
            if (!t->GetGameObject().ActiveInHierarchy() || !t->IsActiveAndEnabled() || t->text.empty()) continue;
            if (t->color.a <= 0) continue;
            Engine::RectTransform* rect = t->GetGameObject().GetRectTransform();
            const float local = rect ? rect->LocalRect().height : 0;
            const float scale = local > 0 ? rect->WorldRect().height / local : 1;
            if (scale <= 0.01f) continue;  // a popup at the start of its opening
            const float size = t->DrawnFontSize() * scale;
            if (size < smallest) smallest = size, which = t->GetGameObject().Name() + " \"" + t->text + "\"";
            EXPECT_GE(size + 0.01f, SmallestText) << where << ": " << t->GetGameObject().Name() << " \"" << t->text << "\"";
        }
        std::printf("%-28s smallest text   %6.1f  %s\n", where.c_str(), smallest, which.c_str());
    }
    // Everything a tap can reach now, by the bounds of its hit graphics.
    void CheckTargets(const std::string& where) {
        float smallest = 1e9f;
        std::string which;
        for (const auto& t : Engine::EventSystem::Get().Tappables()) {
            const std::string name = t.handler->GetGameObject().Name();
            const float side = std::min(t.bounds.width, t.bounds.height);
            if (side < smallest) smallest = side, which = name;
            EXPECT_GE(t.bounds.width + 0.01f, SmallestTarget) << where << ": " << name;
            EXPECT_GE(t.bounds.height + 0.01f, SmallestTarget) << where << ": " << name;
        }
        if (which.empty())
            std::printf("%-28s smallest target   none\n", where.c_str());
        else
            std::printf("%-28s smallest target %6.1f  %s\n", where.c_str(), smallest, which.c_str());
    }
    void Check(const std::string& where) {
        CheckTexts(where);
        CheckTargets(where);
    }
};

TEST_F(SmallScreenSizes, EveryMenuScreen) {
    for (const char* scene : {"1. Splash", "2. Login", "5. Loading", "6. Online"}) {
        m_Runner->LoadScene(scene);
        RunFor(1.0);
        Check(scene);
    }
    m_Runner->LoadScene("3. Start");
    RunFor(1.0);
    auto* tabs = E().FindObjectOfType<Tabs::TabControls>();
    ASSERT_TRUE(tabs);
    for (int tab : {0, 1, 2}) {
        tabs->SelectTab(tab);
        RunFor(1.0);
        Check("Start tab " + std::to_string(tab));
    }
}

TEST_F(SmallScreenSizes, EveryMatchLayout) {
    using namespace Enums;
    struct Case {
        GameType type;
        GameMode mode;
        PlayersCount count;
    } cases[] = {{GameType::WithBot, GameMode::Battle, PlayersCount::Four},
                 {GameType::Local, GameMode::Classic, PlayersCount::Four},
                 {GameType::WithBot, GameMode::Classic, PlayersCount::Two}};
    for (const Case& c : cases) {
        GameManager::SetGameType(c.type);
        GameManager::SetGameMode(c.mode);
        GameManager::SetPlayerCount(c.count);
        m_Runner->LoadScene("4. Game");
        RunFor(2.0);
        Check(std::string("Game ") + (c.type == GameType::WithBot ? "bots " : "local ") + std::to_string(int(c.count)));
    }
}

}  // namespace
}  // namespace Kestrune::TestSupport
