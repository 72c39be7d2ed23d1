#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/common/Enums.h"

namespace Kestrune::Engine {
class Runtime;
}

namespace Kestrune {

class Popup;

// A temporary start screen until the real menu is built: "Play vs bots" or "Pass and play",
// each opening a small set-up popup (Classic / Battle, 2 / 3 / 4 players, colour) whose start
// button writes the match settings into GameManager and enters the match through Loading.
class PlaceholderMenu : public Engine::Component {
public:
    struct Choice {
        Enums::GameType type = Enums::GameType::WithBot;
        Enums::GameMode mode = Enums::GameMode::Classic;
        Enums::PlayersCount players = Enums::PlayersCount::Two;
        Enums::PlayerColor color = Enums::PlayerColor::Blue;
    };

    // Registers "3. Start".
    static void Register(Engine::Runtime& engine);
    static void Build();

    // What the popup shows. It outlives the screen, so coming back from a match offers the
    // previous choice again (the match settings themselves go back to their defaults).
    static const Choice& CurrentChoice() { return s_Choice; }
    static void ResetChoice();

    void OpenSetup(Enums::GameType type);
    void SetMode(Enums::GameMode mode) { s_Choice.mode = mode; }
    void SetPlayers(Enums::PlayersCount players) { s_Choice.players = players; }
    void SetColor(Enums::PlayerColor color) { s_Choice.color = color; }
    // Writes the settings and starts the match.
    void Play();
    // The shop, over the menu until the start screen hosts it as a tab.
    void OpenShop();
    void CloseShop();

    Engine::Ref<Popup> SetupPopup;
    Engine::Ref<Engine::Text> SetupTitle;
    Engine::Ref<Engine::GameObject> ShopPage;

private:
    static Choice s_Choice;
    bool m_Starting = false;
};

}  // namespace Kestrune
