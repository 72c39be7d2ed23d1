#pragma once
#include <string>

#include "engine/async/Task.h"
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/common/Enums.h"
#include "game/widgets/SelectableButtons.h"

namespace Kestrune {

class EntryAdPopup;
class Popup;

// The match set-up popup: writes each choice into GameManager at once, takes the entry fee of a
// match against bots (or offers the advertisement that pays it) and starts the match through the
// loading scene.
class GameStartHandler : public Engine::Component {
public:
    // One row of choices: its buttons, and which of them the current settings select (read each
    // time the popup opens, so the highlight never shows a stale choice).
    struct ChoiceRow {
        Engine::Ref<UI::SelectableButtons> Buttons;
        std::function<int()> Current;
    };

    // One place of the panel that moves when the bots-only rows are left out.
    struct Placed {
        Engine::Ref<Engine::GameObject> Object;
        float Y = 0;  // its place with every row shown
    };
    // The panel closes up over the rows a pass-and-play match has not (bots' level, fee): it
    // shrinks by Cut, the parts above its gap move down by half of it and those below up by half.
    struct Compaction {
        Engine::Ref<Engine::GameObject> Panel;
        float Height = 0, Cut = 0;
        std::vector<Placed> Above, Below;
    };
    static constexpr const char* OfflineSubtitle = "You against bots, no internet needed";
    static constexpr const char* LocalSubtitle = "Pass and play: friends take turns on this phone";

    Engine::Ref<Engine::Text> TitleText;
    // Under Part's own title ("Offline", "Local"): what it means.
    Engine::Ref<Engine::Text> SubtitleText;
    Compaction Layout;
    Engine::Ref<EntryAdPopup> AdPopup;
    Engine::Ref<Engine::GameObject> EntryFeeDisplay;
    // The bots' level: offered only against bots.
    Engine::Ref<Engine::GameObject> BotLevelRow;
    Engine::Event<> OnCloseButtonClicked;
    std::vector<ChoiceRow> Rows;
    // In a match scene the popup chooses the next match: the choice goes with the next match's
    // load, past the settings' reset when this match's scene closes.
    bool KeepChoicesForNextMatch = false;

    void Open(Enums::GameType gameType);
    void SetGameModeClassic();
    void SetGameModeBattle();
    void SetPlayerColorBlue();
    void SetPlayerColorRed();
    void SetPlayerColorGreen();
    void SetPlayerColorYellow();
    void SetPlayerCountTwo();
    void SetPlayerCountThree();
    void SetPlayerCountFour();
    void SetBotLevelEasy() { SetBotLevel(Enums::BotLevel::Easy); }
    void SetBotLevelNormal() { SetBotLevel(Enums::BotLevel::Normal); }
    void SetBotLevelHard() { SetBotLevel(Enums::BotLevel::Hard); }
    // The level is the player's standing choice: kept in the preference store at once.
    void SetBotLevel(Enums::BotLevel level);
    static constexpr const char* BotLevelKey = "bot_level";
    // The level last chosen; Easy before any choice (and for a value the game does not know).
    static Enums::BotLevel RememberedBotLevel();
    void Close();
    // `button` is the Play button: it stops taking taps once the match is on its way.
    void PlayGame(Engine::Button* button);

    bool IsStarting() const { return m_Starting; }
    // Takes the entry fee of a match of the chosen type (none for pass-and-play); false, taking
    // nothing, when the balance is short of it.
    static bool PayEntryFee();

protected:
    void Awake() override;

private:
    void HandleAdWatched();
    void Compact(bool compact);
    void StartMatch(const std::string& entryAdToken = {});
    // A match against bots is started through the server when it can be, else offline.
    Engine::Task<void> StartThroughServer(std::string entryAdToken);

    Engine::Ref<Popup> m_Popup;
    Engine::Ref<Engine::Button> m_PlayButton;
    Engine::Subscription m_AdWatched;
    bool m_Starting = false;
};

}  // namespace Kestrune
