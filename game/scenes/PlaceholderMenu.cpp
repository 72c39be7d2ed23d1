#include "game/scenes/PlaceholderMenu.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/menus/widgets/DieView.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "game/flow/SceneLoader.h"
#include "game/inventory/ShopTab.h"
#include "game/match/GameManager.h"
#include "game/menus/widgets/LudoButton.h"
#include "game/menus/widgets/Popup.h"
#include "game/menus/widgets/SelectableButtons.h"
#include "game/menus/widgets/WidgetBuilder.h"
#include "game/scenes/MatchArt.h"
#include "game/scenes/WalletDisplayBuilder.h"
#include "game/services/ads/AdsManager.h"

namespace Kestrune {

using namespace Engine;
using UI::DieView;
using B = UiBuilder;
using Enums::GameMode;
using Enums::GameType;
using Enums::PlayerColor;
using Enums::PlayersCount;

namespace {

struct Option {
    std::string label;  // empty: a colour chip
    Color chip;
    std::function<void(PlaceholderMenu&)> choose;
};

void Caption(GameObject* parent, const char* text, float y) {
    Text* t = B::MakeLabel(parent, std::string(text) + " Caption", text, 34, {0, y}, {800, 50}, UiTheme::Muted);
    t->raycastTarget = false;
}

// A row of options with a sliding highlight under the chosen one.
void OptionRow(GameObject* parent, const std::string& name, float y, float width, const std::vector<Option>& options,
               int active, PlaceholderMenu* menu) {
    const bool chips = options.front().label.empty();
    const float h = chips ? 150 : 130;
    const float step = width / static_cast<float>(options.size());
    GameObject* row = B::MakeNode(parent, name, {0, y}, {width, h});
    if (!chips)
        B::MakeImage(row, "Track", UiTheme::Pill(), {0, 0}, {width + 20, h + 20}, Color(0.15f, 0.18f, 0.35f, 0.1f))
            ->raycastTarget = false;
    Image* highlight = chips ? B::MakeImage(row, "Highlighter", UiTheme::Ring(), {0, 0}, {h, h}, UiTheme::Ink)
                             : B::MakeImage(row, "Highlighter", UiTheme::Pill(), {0, 0}, {step - 10, h}, UiTheme::Yellow);
    highlight->raycastTarget = false;
    Vec2 checkAt = chips ? Vec2{h * 0.36f, h * 0.36f} : Vec2{step / 2 - 40, h / 2 - 22};
    Image* checkBack = B::MakeImage(&highlight->GetGameObject(), "Check", UiTheme::Circle(), checkAt, {54, 54},
                                    chips ? UiTheme::Ink : Color::White());
    checkBack->raycastTarget = false;
    B::MakeImage(&checkBack->GetGameObject(), "Mark", UiTheme::Check(), {0, 0}, {36, 36},
                 chips ? Color::White() : UiTheme::Ink)
        ->raycastTarget = false;

    auto* group = row->AddComponent<UI::SelectableButtons>();
    Ref<PlaceholderMenu> ref(menu);
    for (size_t i = 0; i < options.size(); ++i) {
        const Option& o = options[i];
        Vec2 at{-width / 2 + step * (static_cast<float>(i) + 0.5f), 0};
        std::string id = o.label.empty() ? "Colour " + std::to_string(i) : o.label;
        Button* b = chips ? B::MakeButton(row, id, "", at, {h - 34, h - 34}, Color::Clear())
                          : B::MakeButton(row, id, "", at, {step - 10, h}, Color::Clear());
        b->transition = Selectable::Transition::None;
        if (chips) {
            Image* c = B::MakeImage(&b->GetGameObject(), "Chip", UiTheme::Circle(), {0, 0}, {h - 34, h - 34}, o.chip);
            c->raycastTarget = false;
        } else {
            Text* t = B::MakeLabel(&b->GetGameObject(), "Label", o.label, 52, {0, 0}, {step - 20, h - 20}, UiTheme::Ink);
            t->raycastTarget = false;
            t->wrap = false;
        }
        b->onClick.AddListener([ref, choose = o.choose] {
            if (PlaceholderMenu* m = ref.Get()) choose(*m);
        });
        group->Buttons.push_back(b);
    }
    group->Highlighter = &highlight->GetGameObject();
    group->CheckMark = &checkBack->GetGameObject();
    group->ActiveIndex = active;
}

void BuildSetupPopup(PlaceholderMenu* menu) {
    const Vec2 panel{960, 1280};
    Popup* popup = UI::WidgetBuilder::MakePopup("Match Setup", "Play vs bots", panel, 50);
    GameObject* content = popup->Content.Get();
    GameObject* body = content->FindChild("Body");
    menu->SetupPopup = popup;
    menu->SetupTitle = content->FindChild("Title")->GetComponent<Text>();

    const auto& c = PlaceholderMenu::CurrentChoice();
    Caption(body, "MODE", 430);
    OptionRow(body, "Mode", 330, 760,
              {{"Classic", {}, [](PlaceholderMenu& m) { m.SetMode(GameMode::Classic); }},
               {"Battle", {}, [](PlaceholderMenu& m) { m.SetMode(GameMode::Battle); }}},
              static_cast<int>(c.mode), menu);
    Caption(body, "PLAYERS", 180);
    std::vector<Option> counts;
    for (PlayersCount n : {PlayersCount::Two, PlayersCount::Three, PlayersCount::Four})
        counts.push_back({std::to_string(static_cast<int>(n)), {}, [n](PlaceholderMenu& m) { m.SetPlayers(n); }});
    OptionRow(body, "Players", 80, 660, counts, static_cast<int>(c.players) - 2, menu);
    Caption(body, "YOUR COLOUR", -70);
    std::vector<Option> colours;
    for (PlayerColor pc : {PlayerColor::Blue, PlayerColor::Red, PlayerColor::Green, PlayerColor::Yellow})
        colours.push_back({"", MatchArt::SeatColor(pc), [pc](PlaceholderMenu& m) { m.SetColor(pc); }});
    OptionRow(body, "Colour", -180, 720, colours, static_cast<int>(c.color), menu);

    Ref<PlaceholderMenu> ref(menu);
    Ref<Popup> popupRef(popup);
    LudoButton* back = UI::WidgetBuilder::MakeLudoButton(body, "Back", "BACK", {-235, -400}, {290, 150}, UiTheme::Muted);
    back->Clicks.AddListener([popupRef] {
        if (popupRef) popupRef->Close();
    });
    LudoButton* start = UI::WidgetBuilder::MakeLudoButton(body, "Start", "START", {155, -400}, {450, 150}, UiTheme::Green);
    start->Clicks.AddListener([ref] {
        if (ref) ref->Play();
    });
}

}  // namespace

PlaceholderMenu::Choice PlaceholderMenu::s_Choice;

void PlaceholderMenu::ResetChoice() { s_Choice = Choice{}; }

void PlaceholderMenu::Register(Kestrune::Engine::Runtime& engine) {
    engine.RegisterScene(SceneLoader::NameOf(SceneLoader::Scene::Start), [] { Build(); });
}

void PlaceholderMenu::Build() {
    GameObject* canvas = B::MakeCanvas("Menu Canvas");
    B::MakeFill(canvas, "Background", UiTheme::Background(), Color::White())->raycastTarget = false;
    auto* menu = canvas->AddComponent<PlaceholderMenu>();
    // Rewarded advertisements (the wallet's plus buttons, the entry fee offer) are asked for here.
    GameObject::Create("Ads Manager")->AddComponent<Ads::AdsManager>();

    WalletDisplayBuilder::MakeCoins(canvas, {-250, 860});
    WalletDisplayBuilder::MakeGems(canvas, {250, 860});

    Text* logo = B::MakeLabel(canvas, "Logo", "KESTRUNE", 136, {0, 640}, {1000, 170}, Color::White());
    logo->wrap = false;
    logo->outlineWidth = 8;
    logo->outlineColor = Color(0.08f, 0.06f, 0.2f, 0.55f);
    logo->shadowOffset = {0, -12};
    logo->shadowColor = Color(0, 0, 0, 0.3f);
    Image* chip = B::MakeImage(canvas, "Tagline", UiTheme::Pill(), {0, 505}, {330, 76}, Color(1, 1, 1, 0.14f));
    chip->raycastTarget = false;
    B::MakeLabel(&chip->GetGameObject(), "Label", "LUDO", 40, {0, 0}, {300, 60}, Color(1, 1, 1, 0.92f));

    B::MakeImage(canvas, "Glow", UiTheme::Glow(), {0, 200}, {560, 560}, Color(1, 1, 1, 0.3f))->raycastTarget = false;
    GameObject* die = B::MakeNode(canvas, "Dice", {0, 200}, {210, 210});
    die->AddComponent<DieView>()->raycastTarget = false;
    die->GetTransform().SetLocalRotation(Quat::Euler({-20, 30, 0}));

    Ref<PlaceholderMenu> ref(menu);
    LudoButton* bots = UI::WidgetBuilder::MakeLudoButton(canvas, "Play vs bots", "PLAY VS BOTS", {0, -190}, {760, 190},
                                                         UiTheme::Green);
    bots->Clicks.AddListener([ref] {
        if (ref) ref->OpenSetup(GameType::WithBot);
    });
    LudoButton* local = UI::WidgetBuilder::MakeLudoButton(canvas, "Pass and play", "PASS AND PLAY", {0, -430},
                                                          {760, 190}, UiTheme::Blue);
    local->Clicks.AddListener([ref] {
        if (ref) ref->OpenSetup(GameType::Local);
    });

    LudoButton* shop = UI::WidgetBuilder::MakeLudoButton(canvas, "Shop", "SHOP", {0, -625}, {560, 150}, UiTheme::Orange);
    shop->Clicks.AddListener([ref] {
        if (ref) ref->OpenShop();
    });

    // Says plainly that this is not the finished menu.
    Image* note = B::MakeImage(canvas, "Note", UiTheme::Pill(), {0, -810}, {820, 90}, Color(0.05f, 0.05f, 0.15f, 0.35f));
    note->raycastTarget = false;
    Text* t = B::MakeLabel(&note->GetGameObject(), "Label", "Temporary menu: the full start screen is on its way", 32,
                           {0, 0}, {780, 60}, Color(1, 1, 1, 0.8f), TextAnchor::MiddleCenter, FontStyle::Regular);
    t->wrap = false;

    BuildSetupPopup(menu);
}

void PlaceholderMenu::OpenSetup(GameType type) {
    s_Choice.type = type;
    if (Text* t = SetupTitle.Get()) t->text = type == GameType::WithBot ? "Play vs bots" : "Pass and play";
    if (Popup* p = SetupPopup.Get()) p->Open();
}

void PlaceholderMenu::OpenShop() {
    if (GameObject* page = ShopPage.Get()) {
        page->SetActive(true);
        return;
    }
    GameObject* page = B::MakeCanvas("Shop Page", 20);
    B::MakeFill(page, "Background", UiTheme::Background(), Color::White());
    ShopPage = page;
    Ref<PlaceholderMenu> ref(this);
    // The shop is the page itself: "go to shop" keeps it open.
    Inventory::ShopTab::Build(page, [ref](int) {
        if (ref) ref->OpenShop();
    });
    LudoButton* back = UI::WidgetBuilder::MakeLudoButton(page, "Back", "BACK", {0, -850}, {420, 140}, UiTheme::Blue);
    back->Clicks.AddListener([ref] {
        if (ref) ref->CloseShop();
    });
}

void PlaceholderMenu::CloseShop() {
    if (GameObject* page = ShopPage.Get()) page->SetActive(false);
}

void PlaceholderMenu::Play() {
    if (m_Starting) return;  // the scene changes at the end of the frame; once is enough
    m_Starting = true;
    GameManager::SetGameType(s_Choice.type);
    GameManager::SetGameMode(s_Choice.mode);
    GameManager::SetPlayerCount(s_Choice.players);
    GameManager::SetPlayerColor(s_Choice.color);
    SceneLoader::LoadWithLoadingScene(SceneLoader::Scene::Game);
}

}  // namespace Kestrune
