/*
 * Lays out the match set-up popup and the entry advertisement offer in code. Rows lists the
 * settings, OptionRow turns each one into buttons that call a GameStartHandler setter, and Build
 * stacks the rows from the top down, followed by the fee and the Back and Play buttons. The
 * handler is added before the rows because their listeners bind to it. Build then gives it the
 * widgets and their resting heights for the shorter pass-and-play layout. Current choices are read
 * from GameManager::Chosen, and taps go through the handler.
 */
#include "game/scenes/MatchSetupPopupBuilder.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "game/common/Constants.h"
#include "game/match/GameManager.h"
#include "game/match_ui/EntryAdPopup.h"
#include "game/match_ui/GameStartHandler.h"
#include "game/widgets/LudoButton.h"
#include "game/widgets/Popup.h"
#include "game/widgets/SelectableButtons.h"
#include "game/widgets/WidgetBuilder.h"
#include "game/scenes/MatchArt.h"

namespace Kestrune {

using namespace Engine;
using B = UiBuilder;
using Enums::PlayerColor;

namespace {

// A row is all chips or all labels: OptionRow looks at the first option only, so a mixed row would
// be drawn in a single style.
struct Option {
    std::string label;  // empty: a colour chip
    Color chip;
    void (GameStartHandler::*choose)();
};

struct RowChoice {
    const char* caption;
    // Names the row's node; Build also compares it with "Bots" to find the bots' row.
    const char* name;
    float width;
    std::vector<Option> options;
    std::function<int()> current;  // index of the option the settings hold
};

constexpr float RowStep = 250;     // caption and row
constexpr float CaptionAbove = 100;
constexpr float SubtitleRoom = 50;  // the subtitle under the title
// What pass-and-play leaves out (the bots' row and the fee), closed up.
constexpr float LocalCut = 380;

void Caption(GameObject* parent, const char* text, float y) {
    Text* t = B::MakeLabel(parent, std::string(text) + " Caption", text, 34, {0, y}, {800, 50}, UiTheme::Muted);
    t->raycastTarget = false;
}

// A row of options with a sliding highlight under the chosen one.
UI::SelectableButtons* OptionRow(GameObject* parent, const RowChoice& choice, float y, GameStartHandler* handler) {
    const auto& options = choice.options;
    // The list must hold at least one option, because front has nothing to return on an empty one.
    const bool chips = options.front().label.empty();
    const float width = choice.width;
    const float h = chips ? 150 : 130;
    // Equal slots: 760 with two options gives 380 each, 660 with three gives 220.
    const float step = width / static_cast<float>(options.size());
    GameObject* row = B::MakeNode(parent, choice.name, {0, y}, {width, h});
    if (!chips)
        B::MakeImage(row, "Track", UiTheme::Pill(), {0, 0}, {width + 20, h + 20}, Color(0.15f, 0.18f, 0.35f, 0.1f))
            ->raycastTarget = false;
    // Sized for one slot: a 150 ring around a 116 chip, or a pill 10 narrower than its slot, 370
    // of 380.
    Image* highlight = chips ? B::MakeImage(row, "Highlighter", UiTheme::Ring(), {0, 0}, {h, h}, UiTheme::Ink)
                             : B::MakeImage(row, "Highlighter", UiTheme::Pill(), {0, 0}, {step - 10, h}, UiTheme::Yellow);
    highlight->raycastTarget = false;
    // The badge is a child of the highlight, so it travels with it, at its upper right: (54, 54)
    // for a chip, (150, 43) for a 380 slot.
    Vec2 checkAt = chips ? Vec2{h * 0.36f, h * 0.36f} : Vec2{step / 2 - 40, h / 2 - 22};
    Image* checkBack = B::MakeImage(&highlight->GetGameObject(), "Check", UiTheme::Circle(), checkAt, {54, 54},
                                    chips ? UiTheme::Ink : Color::White());
    checkBack->raycastTarget = false;
    B::MakeImage(&checkBack->GetGameObject(), "Mark", UiTheme::Check(), {0, 0}, {36, 36},
                 chips ? Color::White() : UiTheme::Ink)
        ->raycastTarget = false;

    auto* group = row->AddComponent<UI::SelectableButtons>();
    Ref<GameStartHandler> ref(handler);
    for (size_t i = 0; i < options.size(); ++i) {
        const Option& o = options[i];
        // Centre of slot i, measured from the row's middle: four colours on 720 have a step of 180
        // and sit at -270, -90, 90 and 270.
        Vec2 at{-width / 2 + step * (static_cast<float>(i) + 0.5f), 0};
        std::string id = o.label.empty() ? "Colour " + std::to_string(i) : o.label;
        Button* b = chips ? B::MakeButton(row, id, "", at, {h - 34, h - 34}, Color::Clear())
                          : B::MakeButton(row, id, "", at, {step - 10, h}, Color::Clear());
        // The sliding highlight shows the choice, so the clear button needs no state change of its
        // own.
        b->transition = Selectable::Transition::None;
        if (chips) {
            Image* c = B::MakeImage(&b->GetGameObject(), "Chip", UiTheme::Circle(), {0, 0}, {h - 34, h - 34}, o.chip);
            c->raycastTarget = false;
        } else {
            Text* t = B::MakeLabel(&b->GetGameObject(), "Label", o.label, 52, {0, 0}, {step - 20, h - 20}, UiTheme::Ink);
            t->raycastTarget = false;
            t->wrap = false;
        }
        // The setter is copied into the listener because o points into a list that ends with
        // Build, while the tap comes later. With the handler gone the tap does nothing.
        b->onClick.AddListener([ref, choose = o.choose] {
            if (GameStartHandler* g = ref.Get()) (g->*choose)();
        });
        // Pushed in option order, so a button's index means the same as the index that current
        // returns.
        group->Buttons.push_back(b);
    }
    group->Highlighter = &highlight->GetGameObject();
    group->CheckMark = &checkBack->GetGameObject();
    // Opens the row on the choice already held, not on the first option.
    group->ActiveIndex = choice.current();
    return group;
}

// Each current returns a position in its own option list. For mode, colour and bots that is the
// enum's number itself, so those options must stay in the enum's order; for players it is the
// count less 2, so 2, 3 and 4 give 0, 1 and 2. The functions capture nothing and read the settings
// afresh on every call.
std::vector<RowChoice> Rows() {
    using G = GameStartHandler;
    return {
        {"MODE", "Mode", 760,
         {{"Classic", {}, &G::SetGameModeClassic}, {"Battle", {}, &G::SetGameModeBattle}},
         [] { return static_cast<int>(GameManager::Chosen().Mode); }},
        {"PLAYERS", "Players", 660,
         {{"2", {}, &G::SetPlayerCountTwo}, {"3", {}, &G::SetPlayerCountThree}, {"4", {}, &G::SetPlayerCountFour}},
         [] { return static_cast<int>(GameManager::Chosen().Count) - 2; }},
        {"YOUR COLOUR", "Colour", 720,
         {{"", MatchArt::SeatColor(PlayerColor::Blue), &G::SetPlayerColorBlue},
          {"", MatchArt::SeatColor(PlayerColor::Red), &G::SetPlayerColorRed},
          {"", MatchArt::SeatColor(PlayerColor::Green), &G::SetPlayerColorGreen},
          {"", MatchArt::SeatColor(PlayerColor::Yellow), &G::SetPlayerColorYellow}},
         [] { return static_cast<int>(GameManager::Chosen().Color); }},
        {"BOTS", "Bots", 760,
         {{"Easy", {}, &G::SetBotLevelEasy}, {"Normal", {}, &G::SetBotLevelNormal}, {"Hard", {}, &G::SetBotLevelHard}},
         [] { return static_cast<int>(GameManager::Chosen().Bots); }},
    };
}

// "ENTRY FEE" and the coin with the fee, on a soft pill.
GameObject* FeeDisplay(GameObject* parent, float y) {
    Image* pill = B::MakeImage(parent, "Entry Fee", UiTheme::Pill(), {0, y}, {520, 96}, Color::Rgb(0xfff4cc));
    pill->raycastTarget = false;
    GameObject* fee = &pill->GetGameObject();
    Text* caption = B::MakeLabel(fee, "Caption", "ENTRY FEE", 34, {-95, 0}, {260, 60}, Color::Rgb(0x9a6b00));
    caption->raycastTarget = false;
    caption->wrap = false;
    B::MakeImage(fee, "Coin", UiTheme::Coin(), {75, 0}, {72, 72})->raycastTarget = false;
    // Left-aligned, so the number starts at x 120 whatever its length, just clear of the coin,
    // whose right edge is at 111.
    Text* amount = B::MakeLabel(fee, "Amount", std::to_string(Constants::EntryFee), 46, {180, 0}, {120, 60}, UiTheme::Ink,
                                TextAnchor::MiddleLeft);
    amount->raycastTarget = false;
    amount->wrap = false;
    return fee;
}

}  // namespace

GameStartHandler* MatchSetupPopupBuilder::Build(bool keepChoicesForNextMatch) {
    const std::vector<RowChoice> rows = Rows();
    const float rowsHeight = RowStep * static_cast<float>(rows.size());
    // Four rows take 1000, which makes the panel 1670 high; a fifth row would make it 1920.
    const Vec2 panel{960, rowsHeight + 620 + SubtitleRoom};
    Popup* popup = UI::WidgetBuilder::MakePopup("Match Setup", "Offline", panel, SortingOrder);
    GameObject* content = popup->Content.Get();
    // Body and Title are looked up by name and used unchecked, so the popup's content must have
    // children with exactly these names.
    GameObject* body = content->FindChild("Body");
    auto* handler = popup->GetGameObject().AddComponent<GameStartHandler>();
    handler->TitleText = content->FindChild("Title")->GetComponent<Text>();
    handler->KeepChoicesForNextMatch = keepChoicesForNextMatch;
    GameStartHandler::Compaction& layout = handler->Layout;
    layout.Panel = content;
    layout.Height = panel.y;
    layout.Cut = LocalCut;
    // An entry stores the object's height at the moment of the call, so an object has to be in its
    // resting place before it is listed.
    auto above = [&layout](GameObject* g) { layout.Above.push_back({g, g->GetTransform().LocalPosition().y}); };
    auto below = [&layout](GameObject* g) { layout.Below.push_back({g, g->GetTransform().LocalPosition().y}); };
    above(content->FindChild("Title"));
    Text* subtitle = B::MakeLabel(content, "Subtitle", GameStartHandler::OfflineSubtitle, 32, {0, panel.y / 2 - 172},
                                  {panel.x - 120, 44}, UiTheme::Muted, TextAnchor::MiddleCenter, FontStyle::Regular);
    subtitle->raycastTarget = false;
    subtitle->wrap = false;
    handler->SubtitleText = subtitle;
    above(&subtitle->GetGameObject());

    // Body space runs from +height/2 (under the title and its subtitle) down to the buttons.
    const float top = (panel.y - 260) / 2;
    // At a panel height of 1670, top is 705 and y starts at 615. y is where the caption lands; the
    // row lies 100 lower, so the four rows come to 515, 265, 15 and -235.
    float y = top - 40 - SubtitleRoom;
    for (const RowChoice& choice : rows) {
        UI::SelectableButtons* options = OptionRow(body, choice, y - CaptionAbove, handler);
        // The caption goes with its row, so a row can be left out as a whole.
        Caption(&options->GetGameObject(), choice.caption, CaptionAbove);
        // The reader goes along with its row, so the handler can ask again for the index after the
        // popup is built.
        handler->Rows.push_back({options, choice.current});
        // Matched by text: if the row is renamed in Rows and not here, BotLevelRow is never set.
        if (std::string(choice.name) == "Bots") handler->BotLevelRow = &options->GetGameObject();
        above(&options->GetGameObject());
        y -= RowStep;
    }
    // y has come down to -385 here, so the pill sits at -395. It goes into neither height list;
    // the handler reaches it through EntryFeeDisplay.
    handler->EntryFeeDisplay = FeeDisplay(body, y - 10);

    const float buttonsY = -top + 80;
    Ref<GameStartHandler> ref(handler);
    LudoButton* back = UI::WidgetBuilder::MakeLudoButton(body, "Back", "BACK", {-235, buttonsY}, {290, 150}, UiTheme::Muted);
    back->Clicks.AddListener([ref] {
        if (GameStartHandler* g = ref.Get()) g->Close();
    });
    // Back spans -380 to -90 and Play -70 to 380, so the pair is centred with a gap of 20.
    LudoButton* play = UI::WidgetBuilder::MakeLudoButton(body, "Start", "PLAY", {155, buttonsY}, {450, 150}, UiTheme::Green);
    Ref<Button> playButton(play->GetButton());
    // The button has a reference of its own, because PlayGame is also given the button that was
    // pressed; that argument is null once the button is gone.
    play->Clicks.AddListener([ref, playButton] {
        if (GameStartHandler* g = ref.Get()) g->PlayGame(playButton.Get());
    });
    below(&back->GetGameObject());
    below(&play->GetGameObject());

    handler->AdPopup = BuildEntryAdPopup();
    return handler;
}

// Sorts at 60, ten above the set-up popup, so the offer covers it. It takes nothing from that
// popup; Build only stores the result in AdPopup.
EntryAdPopup* MatchSetupPopupBuilder::BuildEntryAdPopup() {
    const Vec2 panel{840, 980};
    Popup* popup = UI::WidgetBuilder::MakePopup("Entry Ad", "Not enough coins", panel, SortingOrder + 10);
    GameObject* body = popup->Content->FindChild("Body");
    auto* offer = popup->GetGameObject().AddComponent<EntryAdPopup>();

    Text* message = B::MakeLabel(body, "Message", "Watch a short video and the entry fee is on us.", 38, {0, 290},
                                 {680, 110}, Color::Rgb(0x4a5674), TextAnchor::MiddleCenter, FontStyle::Regular);
    message->raycastTarget = false;

    B::MakeImage(body, "Glow", UiTheme::Glow(), {0, 70}, {420, 420}, Color::Rgb(0xffd34d, 0.55f))->raycastTarget = false;
    B::MakeImage(body, "Coin", UiTheme::Coin(), {-80, 70}, {190, 190})->raycastTarget = false;
    // Holds the place with +0 until the offer, which keeps the label as RewardText, has an amount.
    // Left alignment makes a longer number grow away from the coin.
    Text* reward = B::MakeLabel(body, "Reward", "+0", 86, {110, 70}, {260, 110}, Color::Rgb(0xe08a00), TextAnchor::MiddleLeft);
    reward->raycastTarget = false;
    reward->wrap = false;
    reward->outlineWidth = 5;
    reward->outlineColor = Color::White();
    offer->RewardText = reward;

    Ref<EntryAdPopup> ref(offer);
    LudoButton* watch = UI::WidgetBuilder::MakeLudoButton(body, "Watch", "WATCH VIDEO", {0, -150}, {560, 150}, UiTheme::Green);
    watch->Clicks.AddListener([ref] {
        if (EntryAdPopup* o = ref.Get()) o->OnWatchAdPress();
    });
    LudoButton* later = UI::WidgetBuilder::MakeLudoButton(body, "No Thanks", "NO THANKS", {0, -310}, {400, 110}, UiTheme::Muted);
    later->Clicks.AddListener([ref] {
        if (EntryAdPopup* o = ref.Get()) o->Close();
    });
    return offer;
}

}  // namespace Kestrune
