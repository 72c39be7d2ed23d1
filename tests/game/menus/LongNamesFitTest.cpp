// The longest name a player may choose, on every screen that shows it or shows anything: each
// text is drawn inside its own box, shrunk or cut, and the name keeps its " (You)".
#include <functional>
#include <string>
#include <vector>

#include "../match/FrameShot.h"
#include "../match/MatchFixture.h"
#include "MenuFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/match/GamePlay.h"
#include "game/match/Player.h"
#include "game/match_ui/MatchDicePanel.h"
#include "game/menus/PlayerNameEditHandler.h"
#include "game/persistence/SaveData.h"
#include "game/widgets/Popup.h"

namespace Kestrune::TestSupport {
namespace {

using namespace Enums;
using DataPersistence::SaveData;

// As wide as a name of the longest allowed length gets: capital W's, in words that wrap.
const std::string LongestName = "WWWWWWWWW WWWWWWWWW WWWWWWWWWW";
constexpr float Slack = 1;  // canvas units

class LongNamesFit : public MenuFixture {
protected:
    // Renders the screen, then lists every shown text that reaches out of its box.
    std::vector<std::string> Spilling(const std::string& screen) {
        ShootFrame(*m_Runner, MatchShotDir("long-names") / (screen + ".png"), 540, 960, 16);
        std::vector<std::string> out;
        for (Engine::Text* t : E().FindObjectsOfType<Engine::Text>()) {
            if (!t->GetGameObject().ActiveInHierarchy() || !t->Enabled() || t->text.empty()) continue;
            const Engine::Rect box = t->LocalRect();
            const auto& lines = t->Lines();
            const float tall = t->LineHeight() * static_cast<float>(lines.size());
            if (t->DrawnWidth() > box.width + Slack || (lines.size() > 1 && tall > box.height + Slack))
                out.push_back(t->GetGameObject().Name() + ": \"" + t->text + "\" is " + std::to_string(t->DrawnWidth()) +
                              " x " + std::to_string(tall) + " in " + std::to_string(box.width) + " x " +
                              std::to_string(box.height));
        }
        return out;
    }
    // Texts whose drawn last line ends with `end` while the text itself is longer.
    int CutWith(const std::string& end) {
        int n = 0;
        for (Engine::Text* t : E().FindObjectsOfType<Engine::Text>()) {
            if (!t->GetGameObject().ActiveInHierarchy() || t->Lines().empty()) continue;
            const std::string& last = t->Lines().back();
            n += last != t->text && last.size() >= end.size() && last.compare(last.size() - end.size(), end.size(), end) == 0;
        }
        return n;
    }
    void LoadMatch(GameType type, GameMode mode) {
        // A match's scene puts the settings back as it goes: choose after it has gone.
        m_Runner->LoadScene("3. Start");
        RunFor(0.2);
        GameManager::SetGameType(type);
        GameManager::SetPlayerCount(PlayersCount::Four);
        GameManager::SetGameMode(mode);
        m_Runner->LoadScene("4. Game");
        RunFor(1.5);
    }
    void PressNamed(const std::string& name) {
        for (Engine::Button* b : E().FindObjectsOfType<Engine::Button>(true))
            if (b->GetGameObject().Name() == name && b->GetGameObject().ActiveInHierarchy()) b->Press();
        RunFor(Popup::AnimationDuration + 0.2);
    }
};

TEST_F(LongNamesFit, EveryTextStaysInItsBoxOnEveryScreen) {
    SaveData::State().Player.Name = LongestName;
    ASSERT_EQ(Engine::InputField::CountCharacters(LongestName), UI::PlayerNameEditHandler::MaxLength);
    struct Screen {
        const char* name;
        std::function<void()> show;
    };
    const std::vector<Screen> screens = {
        {"login", [&] { m_Runner->LoadScene("2. Login"); RunFor(1); }},
        {"home", [&] { m_Runner->LoadScene("3. Start"); RunFor(1); }},
        {"setup", [&] { Press("Play vs bots"); RunFor(Popup::AnimationDuration); }},
        {"shop", [&] { m_Runner->LoadScene("3. Start"); RunFor(0.5); Press("Shop Tab"); RunFor(0.6); }},
        {"profile", [&] { Press("Profile Tab"); RunFor(0.6); }},
        {"pass-and-play", [&] { LoadMatch(GameType::Local, GameMode::Classic); }},
        {"battle against bots", [&] { LoadMatch(GameType::WithBot, GameMode::Battle); }},
        {"dice panel", [&] { PressNamed("Menu Button"); PressNamed("Dice"); }},
        {"results", [&] {
             PressNamed("Close");
             GamePlay::OnGameEnd.Raise(E().FindObjectsOfType<Player>().front());
             RunFor(Popup::AnimationDuration + 0.2);
         }},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        s.show();
        for (const std::string& spill : Spilling(s.name)) ADD_FAILURE() << spill;
    }
    // The seat tag and the results' row cut the name, never " (You)".
    EXPECT_GE(CutWith("\xE2\x80\xA6 (You)"), 2);
}

}  // namespace
}  // namespace Kestrune::TestSupport
