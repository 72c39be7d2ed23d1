/*
 * Builds the gallery scene in two pages on one canvas: the toolkit's own gallery, and a page of
 * live game widgets with a tab bar to switch between them. Build lets the toolkit make its scene
 * first, then finds the canvas and cards by name, so it depends on the names given there. The card
 * functions fill the second page, one panel at a time, with positions relative to their parent.
 * Listeners and delayed calls that reach for a widget hold a Ref and test it, because they run
 * long after the function that made them has returned.
 */
#include "game/menus/WidgetGalleryPage.h"

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "engine/core/Time.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/WidgetGallery.h"
#include "game/inventory/ModelThumbnail.h"
#include "game/inventory/art/DieArt.h"
#include "game/widgets/DieView.h"
#include "game/widgets/LoadingText.h"
#include "game/widgets/AnimatedDot.h"
#include "game/widgets/BackgroundColorSwitcher.h"
#include "game/widgets/ChristmasItem.h"
#include "game/widgets/FPSDisplay.h"
#include "game/widgets/ImageColorTransition.h"
#include "game/widgets/LoadingSpinnerUI.h"
#include "game/widgets/LudoButton.h"
#include "game/widgets/NetworkAlertUI.h"
#include "game/widgets/NetworkChecker.h"
#include "game/widgets/Popup.h"
#include "game/widgets/RandomTextUI.h"
#include "game/widgets/SelectableButtons.h"
#include "game/widgets/TextArrayScriptable.h"
#include "text/Utf8.h"
#include "game/widgets/WidgetArt.h"
#include "game/widgets/WidgetBuilder.h"
#include "game/services/Utils.h"

namespace Kestrune::UI {

using namespace Engine;
using Inventory::DieArt;
using Inventory::ModelKind;
using Inventory::ModelThumbnail;
using B = UiBuilder;
using Anim = Enums::LudoButtonAnimation;

namespace {

// Tumbles a die continuously, as during a roll.
class GalleryTumble : public Component {
protected:
    // The angles come from the total time rather than from a sum of frame steps, so the motion
    // does not depend on the frame rate. At t = 2 they are 1080 and 440; two axes at unequal rates
    // make it a tumble instead of a plain spin.
    void Update() override {
        float t = static_cast<float>(Time::TimeSinceStart());
        GetTransform().SetLocalRotation(Quat::AxisAngle({1, 0.6f, 0.2f}, t * 540) * Quat::AxisAngle({0, 1, 0}, t * 220));
    }
};

// The gallery's "Dice & models" card: the six faces, a tumbling die and design thumbnails.
void FillModelsCard(GameObject* card) {
    // Handed to the toolkit's gallery as a callback, which supplies the card. The dice are all
    // placed at {0, 0} because the layout group spreads them: six of 124 with five gaps of 26 take
    // 874 of the row's 900.
    GameObject* dice = B::MakeNode(card, "Dice Row", {0, 75}, {900, 130});
    auto* dh = dice->AddComponent<HorizontalLayoutGroup>();
    dh->spacing = 26;
    dh->childAlignment = TextAnchor::MiddleCenter;
    // Runs from 1 to 6, not from 0, because f is the face value given to RotationShowing.
    for (int f = 1; f <= 6; ++f) {
        GameObject* d = B::MakeNode(dice, "Die " + std::to_string(f), {0, 0}, {124, 124});
        d->AddComponent<DieView>();
        d->GetTransform().SetLocalRotation(DieArt::RotationShowing(f));
    }
    GameObject* roll = B::MakeNode(card, "Rolling Die", {-355, -115}, {140, 140});
    auto* rollView = roll->AddComponent<DieView>();
    rollView->style.body = Color::Rgb(0xff5a5f);
    rollView->style.pips = Color::White();
    roll->AddComponent<GalleryTumble>();
    const struct {
        ModelKind kind;
        Color primary, secondary;
    } thumbs[] = {{ModelKind::Piece, UiTheme::Blue, Color::White()},
                  {ModelKind::Piece, UiTheme::Yellow, Color::White()},
                  {ModelKind::Board, Color::Rgb(0x6b4a2b), Color::Rgb(0xfdf8ee)},
                  {ModelKind::Die, Color::Rgb(0x222838), Color::Rgb(0xffd34d)}};
    // The count must match the rows of thumbs. The slots stand at x = -150, 20, 190 and 360; a
    // step of 170 under a width of 150 leaves gaps of 20.
    for (int i = 0; i < 4; ++i) {
        Image* slot = B::MakeImage(card, "Thumb " + std::to_string(i), UiTheme::Button(),
                                   {-150.0f + i * 170.0f, -115}, {150, 170}, Color(0.9f, 0.92f, 1, 1));
        auto* m = B::MakeNode(&slot->GetGameObject(), "Model", {0, 6}, {120, 120})->AddComponent<ModelThumbnail>();
        m->kind = thumbs[i].kind;
        m->primary = thumbs[i].primary;
        m->secondary = thumbs[i].secondary;
    }
}


// Opens a popup shortly after the page appears, so the picture shows it open.
class GalleryAutoOpen : public Component {
public:
    Ref<Popup> popup;

protected:
    // Reads popup in Start because SelectionCard sets it after AddComponent has returned. The
    // delayed call takes its own copy of the Ref and does not use this component, and it tests the
    // popup in case that is gone by then.
    void Start() override {
        Kestrune::Engine::Runtime::Current().GetScheduler().Invoke(0.15f, [p = popup] {
            if (p) p->Open();
        }, InstanceId());
    }
};

// Pretends the network is gone for a few seconds, so the real overlay can be reviewed.
class GalleryOfflinePreview : public Component {
public:
    // The preview button's caption, "GO OFFLINE 4 s", spells this number out, so the two must
    // change together.
    static constexpr float Seconds = 4;
    void Run() {
        // Made on demand: a gallery opened offline (--offline) shows its widgets, not the overlay.
        if (!m_Checker) m_Checker = WidgetBuilder::MakeNetworkChecker();
        Utils::ForceOffline(true);
        // A new press restarts the wait. Pressed at 0 s and again at 3 s, the call due at 4 s is
        // dropped and the network comes back at 7 s.
        m_Back.Cancel();
        m_Back = Kestrune::Engine::Runtime::Current().GetScheduler().Invoke(Seconds, [] { Utils::ForceOffline(false); }, InstanceId());
    }

protected:
    // The forced state is global, so leaving the page in mid-preview would keep the whole game
    // offline. Pending is read before Cancel, while it still tells whether a preview is running;
    // without one, the offline state is left alone, which matters for a gallery started with
    // --offline.
    void OnDestroy() override {
        if (m_Back.Pending()) Utils::ForceOffline(false);
        m_Back.Cancel();
    }

private:
    // Pending exactly while a preview of this component waits to end.
    CallHandle m_Back;
    // Kept so that further presses use the same overlay instead of making another.
    Ref<NetworkChecker> m_Checker;
};

// Makes the titled panel that the widget cards share and returns its image, to whose object the
// callers add their content. The title hangs from the top edge whatever the height: a card 300
// high puts it at 150 - 74 = 76. Its box is 120 narrower than the card, a margin of 60 on both
// sides.
Image* Card(GameObject* parent, const char* name, Vec2 pos, Vec2 size, const char* title) {
    Image* card = B::MakeImage(parent, name, UiTheme::Panel(), pos, size);
    card->raycastTarget = false;
    B::MakeLabel(&card->GetGameObject(), "Title", title, 44, {0, size.y / 2 - 74}, {size.x - 120, 60}, UiTheme::Ink,
                 TextAnchor::MiddleLeft);
    return card;
}

Text* Caption(GameObject* parent, const std::string& text, Vec2 pos, float width = 220) {
    Text* t = B::MakeLabel(parent, "Caption", text, 26, pos, {width, 40}, UiTheme::Muted, TextAnchor::MiddleCenter,
                           FontStyle::Regular);
    // Keeps the caption on one line; callers with longer text pass a larger width.
    t->wrap = false;
    return t;
}

void ButtonsCard(GameObject* page) {
    GameObject* c = &Card(page, "Ludo Buttons Card", {0, 415}, {1020, 300}, "LudoButton")->GetGameObject();
    // Shared by the row, so buttons and captions move together. A button 130 high ends 65 below
    // its centre and a caption 40 high, centred 88 below, starts at 68, which leaves a gap of 3.
    const float y = -10;
    WidgetBuilder::MakeLudoButton(c, "Play", "PLAY", {-320, y}, {260, 130}, UiTheme::Green, Anim::SelfScale);
    Caption(c, "self scale", {-320, y - 88});
    WidgetBuilder::MakeIconButton(c, "Star", UiTheme::Star(), {-95, y}, {130, 130}, UiTheme::Purple, Anim::IconScale);
    Caption(c, "icon scale", {-95, y - 88});
    WidgetBuilder::MakeIconButton(c, "Next", WidgetArt::Arrow(), {85, y}, {130, 130}, UiTheme::Blue, Anim::IconMove);
    Caption(c, "icon move", {85, y - 88});
    LudoButton* locked = WidgetBuilder::MakeLudoButton(c, "Locked", "LOCKED", {320, y}, {270, 130}, UiTheme::Muted);
    locked->GetButton()->interactable = false;
    // Relies on MakeLudoButton naming its text child "Label"; the Try Again button of the network
    // card is read in the same way.
    locked->GetGameObject().FindChild("Label")->GetComponent<Text>()->fontSize = 42;
    Caption(c, "not interactable", {320, y - 88}, 260);
}

void SelectionCard(GameObject* page) {
    GameObject* c = &Card(page, "Selection Card", {0, 45}, {1020, 400}, "SelectableButtons & Popup")->GetGameObject();

    // Players 2 / 3 / 4 with a sliding highlight.
    GameObject* row = B::MakeNode(c, "Players", {-250, 40}, {460, 150});
    Image* track = B::MakeImage(row, "Track", UiTheme::Pill(), {0, 0}, {470, 150}, Color(0.15f, 0.18f, 0.35f, 0.1f));
    track->raycastTarget = false;
    // Made before the buttons, so it is drawn over the track but under their digits.
    Image* highlight = B::MakeImage(row, "Highlighter", UiTheme::Pill(), {-150, 0}, {150, 130}, UiTheme::Yellow);
    highlight->raycastTarget = false;
    Image* check = B::MakeImage(&highlight->GetGameObject(), "Check", UiTheme::Check(), {48, 42}, {46, 46}, UiTheme::Ink);
    check->raycastTarget = false;
    auto* group = row->AddComponent<SelectableButtons>();
    // Buttons for 2, 3 and 4 players at x = -150, 0 and 150. They are as large as the highlighter,
    // so it covers one of them exactly.
    for (int i = 0; i < 3; ++i) {
        Button* b = B::MakeButton(row, "Players " + std::to_string(i + 2), "", {-150.0f + 150 * i, 0}, {150, 130},
                                  Color::Clear());
        // The button itself is clear and shows no state of its own; the sliding highlighter alone
        // marks the choice.
        b->transition = Selectable::Transition::None;
        Text* n = B::MakeLabel(&b->GetGameObject(), "Label", std::to_string(i + 2), 60, {0, 0}, {120, 100}, UiTheme::Ink);
        n->raycastTarget = false;
        group->Buttons.push_back(b);
    }
    group->Highlighter = &highlight->GetGameObject();
    group->CheckMark = &check->GetGameObject();
    // Index 1 is the middle button, "3", at x = -150 + 150 = 0. The highlighter is put at that
    // same x below, so a different default needs both lines changed.
    group->ActiveIndex = 1;
    highlight->GetTransform().SetLocalPosition({0, 0, 0});
    Caption(c, "players", {-250, -60});

    // A popup over its own corner of the card.
    GameObject* area = B::MakeNode(c, "Popup Area", {250, -35}, {440, 270});
    // Parented to the area instead of standing alone, so the popup belongs to this corner of the
    // card and leaves the open button within reach.
    Popup* popup = WidgetBuilder::MakePopup("Popup", "Popup", {390, 240}, 0, area);
    if (Image* dim = popup->Backdrop->GetComponent<Image>()) {
        dim->sprite = UiTheme::Pill();
        dim->color = Color(0.1f, 0.12f, 0.3f, 0.55f);
    }
    GameObject* body = popup->Content->FindChild("Body");
    GameObject* title = popup->Content->FindChild("Title");
    // Title and body are moved to fit the small popup. At a height of 240 the edges lie at 120 and
    // -120; the body covers 35 down to -95, which leaves the strip above it for the title at 62.
    title->GetTransform().SetLocalPosition({0, 62, 0});
    title->GetComponent<Text>()->fontSize = 44;
    body->GetRectTransform()->Place({0, -30}, {360, 130});
    LudoButton* close = WidgetBuilder::MakeLudoButton(body, "Close", "CLOSE", {0, -10}, {220, 96}, UiTheme::Red);
    // Both listeners below capture this Ref by value, as the local popup pointer ends with this
    // function.
    Ref<Popup> ref(popup);
    close->Clicks.AddListener([ref] {
        if (ref) ref->Close();
    });
    LudoButton* open = WidgetBuilder::MakeLudoButton(c, "Open Popup", "OPEN POPUP", {-250, -125}, {360, 100}, UiTheme::Orange);
    open->GetGameObject().SetAsFirstSibling();  // below the popup area
    open->Clicks.AddListener([ref] {
        if (ref) ref->Open();
    });
    c->AddComponent<GalleryAutoOpen>()->popup = popup;
}

// Takes the hints as a shared pointer because the hint widget keeps them after this function
// returns. A null pointer is accepted and leaves the hint line empty.
void BusyCard(GameObject* page, std::shared_ptr<const Scriptables::TextArrayScriptable> hints) {
    GameObject* c = &Card(page, "Busy Card", {0, -365}, {1020, 380}, "Busy & decoration")->GetGameObject();
    Text* fps = B::MakeLabel(c, "FPS", "-- FPS", 30, {330, 116}, {260, 50}, UiTheme::Muted, TextAnchor::MiddleRight,
                             FontStyle::Mono);
    fps->GetGameObject().AddComponent<Utility::FPSDisplay>();

    Image* spinner = B::MakeImage(c, "Spinner", WidgetArt::SpinnerArc(), {-390, 10}, {120, 120}, UiTheme::Blue);
    spinner->GetGameObject().AddComponent<LoadingSpinnerUI>();
    Caption(c, "spinner", {-390, -75});

    GameObject* wave = B::MakeNode(c, "Dots", {-175, 0}, {200, 60});
    for (int i = 0; i < 4; ++i) {
        Image* dot = B::MakeImage(wave, "Dot " + std::to_string(i), UiTheme::Circle(), {-66.0f + 44 * i, 0}, {32, 32},
                                  UiTheme::Purple);
        auto* d = dot->GetGameObject().AddComponent<AnimatedDot>();
        // The starts are staggered, 0, 0.12, 0.24 and 0.36 from left to right, so the dots move as
        // a wave and not together.
        d->Delay = 0.12f * i;
        d->Duration = 0.35f;
        d->YOffset = 34;
    }
    Caption(c, "dots", {-175, -75});

    // The measured width centres the word over its caption at x = 90, although the label is
    // left-aligned. With a word 200 wide the box's centre is 90 - 100 + 150 = 140 and its left
    // edge -10, so the word covers -10 to 190. The dots then grow to the right without shifting
    // it.
    float word = FontLibrary::LineWidth(FontStyle::Bold, 46, LoadingText::BaseText);
    // Room for the word and its three dots, so the growing text never has to shrink.
    Text* loading = B::MakeLabel(c, "Loading", LoadingText::BaseText, 46, {90 - word / 2 + 150, 10}, {300, 70}, UiTheme::Ink,
                                 TextAnchor::MiddleLeft);
    loading->wrap = false;
    loading->GetGameObject().AddComponent<LoadingText>();
    Caption(c, "loading text", {90, -75});

    Image* fade = B::MakeImage(c, "Fade", UiTheme::Circle(), {330, 10}, {110, 110});
    auto* t = fade->GetGameObject().AddComponent<Utility::ImageColorTransition>();
    t->StartColor = UiTheme::Yellow;
    t->EndColor = UiTheme::Green;
    t->Duration = 3.0f;
    t->Ease = Ease::InOutSine;
    Caption(c, "colour fade", {330, -75});

    // The palette the Loading scene picks from; the wide swatch follows the shared pick.
    auto palette = WidgetBuilder::BackgroundPalette();
    // Swatches 38 wide at steps of 48. The sixth is centred at -180 and ends at -161, while the
    // wide swatch begins at -130, so six colours fit in front of it.
    for (size_t i = 0; i < palette.size(); ++i)
        B::MakeImage(c, "Palette " + std::to_string(i), UiTheme::Circle(), {-420.0f + 48 * i, -130}, {38, 38}, palette[i]);
    Image* pick = B::MakeImage(c, "Background Pick", UiTheme::Pill(), {-70, -130}, {120, 44}, Color::White());
    auto* switcher = pick->GetGameObject().AddComponent<BackgroundColorSwitcher>();
    switcher->ImageRef = pick;
    switcher->Colors = palette;
    // Called after ImageRef and Colors are set: choosing needs the list, and showing the choice
    // needs the image.
    switcher->SelectBackground();
    switcher->SetCurrentBackground();

    Text* hint = B::MakeLabel(c, "Hint", "", 28, {250, -130}, {480, 60}, UiTheme::Ink, TextAnchor::MiddleCenter,
                              FontStyle::Regular);
    if (hints) hint->GetGameObject().AddComponent<RandomTextUI>()->LoadingTexts = hints;

    // In season, the spinner wears a hat.
    GameObject* season = B::MakeNode(c, "Christmas", {0, 0}, {10, 10});
    Image* hat = B::MakeImage(season, "Santa Hat", WidgetArt::SantaHat(), {-438, 58}, {70, 61});
    hat->GetTransform().SetLocalEulerAngles({0, 0, 16});
    // Starts hidden, and ChristmasItem decides about showing it. That component sits on the parent
    // node, which stays active while the hat is off.
    hat->GetGameObject().SetActive(false);
    auto* item = season->AddComponent<ChristmasItem>();
    item->ChristmasItemObject = &hat->GetGameObject();
}

void NetworkCard(GameObject* page) {
    GameObject* c = &Card(page, "Network Card", {0, -755}, {1020, 360}, "Network")->GetGameObject();

    // The panel variant: content with network, an alert without.
    GameObject* panel = B::MakeNode(c, "Network Alert", {-250, -20}, {440, 220});
    GameObject* online = B::MakeNode(panel, "Content", {0, 0}, {440, 220});
    Image* ok = B::MakeImage(online, "Online", UiTheme::Pill(), {0, 20}, {380, 90}, UiTheme::Green);
    B::MakeImage(&ok->GetGameObject(), "Check", UiTheme::Check(), {-140, 0}, {56, 56});
    B::MakeLabel(&ok->GetGameObject(), "Label", "Online", 38, {20, 0}, {240, 70});
    Caption(online, "NetworkAlertUI: content", {0, -70}, 400);
    // Has the same place and size as the content node, since one stands in for the other.
    GameObject* offline = B::MakeNode(panel, "Alert", {0, 0}, {440, 220});
    B::MakeLabel(offline, "Message", "No connection", 36, {0, 70}, {420, 50}, UiTheme::Red);
    Text* error = B::MakeLabel(offline, "Error", "Still offline", 28, {0, 25}, {420, 40}, UiTheme::Muted,
                               TextAnchor::MiddleCenter, FontStyle::Regular);
    LudoButton* retry = WidgetBuilder::MakeLudoButton(offline, "Try Again", NetworkAlertUI::TryAgainCaption, {0, -50},
                                                      {300, 100}, UiTheme::Blue);
    retry->GetGameObject().AddComponent<CanvasGroup>();
    // Sits on the panel above both nodes, so hiding either of them does not switch off the
    // component that has to bring it back.
    auto* alert = panel->AddComponent<NetworkAlertUI>();
    alert->ContentObject = online;
    alert->AlertObject = offline;
    alert->NetworkError = &error->GetGameObject();
    alert->ButtonRef = retry->GetButton();
    alert->ButtonText = retry->GetGameObject().FindChild("Label")->GetComponent<Text>();
    Ref<NetworkAlertUI> alertRef(alert);
    retry->Clicks.AddListener([alertRef] {
        if (alertRef) alertRef->TryAgain();
    });

    // The overlay's icon frames, and a way to see the overlay itself.
    auto steps = WidgetBuilder::DefaultWifiSteps();
    for (size_t i = 0; i < steps.size(); ++i) {
        // With four frames the centres are 110, 202, 294 and 386. Their middle is 248, the x used
        // for the caption and the preview button.
        Vec2 at{110.0f + 92 * i, 40};
        Image* badge = B::MakeImage(c, "Frame " + std::to_string(i), WidgetArt::Badge(), at, {84, 84}, UiTheme::Orange);
        badge->raycastTarget = false;
        // The steps hold code points as hexadecimal text: "41" would be read as 65 and encoded as
        // the letter A. std::stoul throws on text that does not start with a number.
        const std::string glyph = Unicode::Utf8::Encode(std::stoul(steps[i], nullptr, 16));
        Text* g = B::MakeLabel(&badge->GetGameObject(), "Glyph", glyph, 50, {0, 2}, {80, 80}, Color::White(),
                               TextAnchor::MiddleCenter, FontStyle::Regular);
        g->wrap = false;
    }
    Caption(c, "NetworkChecker icon frames", {248, -20}, 400);
    LudoButton* preview = WidgetBuilder::MakeLudoButton(c, "Preview Offline", "GO OFFLINE 4 s", {248, -95}, {380, 96},
                                                        UiTheme::Purple);
    auto* offlinePreview = c->AddComponent<GalleryOfflinePreview>();
    Ref<GalleryOfflinePreview> previewRef(offlinePreview);
    preview->Clicks.AddListener([previewRef] {
        if (previewRef) previewRef->Run();
    });
}

std::shared_ptr<const Scriptables::TextArrayScriptable> GalleryHints() {
    auto t = std::make_shared<Scriptables::TextArrayScriptable>();
    t->Texts = {"Random hint: one of its texts", "Roll a six to leave the yard"};
    return t;
}

}  // namespace

// Both scenes run the same Build and differ just in the tab open at the start: 0 for the toolkit,
// 1 for the game widgets.
void WidgetGalleryPage::Register(Kestrune::Engine::Runtime& engine) {
    engine.RegisterScene(SceneName, [] { Build(0); });
    engine.RegisterScene(WidgetsSceneName, [] { Build(1); });
}

void WidgetGalleryPage::Build(int page) {
    // Has to come first, because the roots searched below are the ones it creates.
    WidgetGallery::Build(FillModelsCard);
    GameObject* ui = nullptr;
    GameObject* toast = nullptr;
    for (GameObject* root : Kestrune::Engine::Runtime::Current().Roots()) {
        if (root->Name() == "Gallery Canvas") ui = root;
        if (root->Name() == "Toast Canvas") toast = root;
    }
    if (!ui) return;  // the toolkit gallery changed shape: show it as it is
    if (GameObject* subtitle = ui->FindChild("Subtitle")) subtitle->SetActive(false);

    // Collects what the first tab shows and the second hides. A card that isn't found is left out,
    // and so stays visible on both tabs. The toast canvas is a root of its own, so hiding cards
    // under the gallery canvas would not cover it.
    std::vector<Ref<GameObject>> toolkit;
    for (const char* name : {"Buttons Card", "Dice Card", "Fill Card"})
        if (GameObject* g = ui->FindChild(name)) toolkit.push_back(g);
    if (toast) toolkit.push_back(toast);
    GameObject* widgets = B::MakeNode(ui, "Widgets Page", {0, 0}, {1080, 1920});
    // The four cards are stacked with gaps of 20: they cover 565 to 265, 245 to -155, -175 to -555
    // and -575 to -935. A change of one height means moving the cards below it.
    ButtonsCard(widgets);
    SelectionCard(widgets);
    BusyCard(widgets, GalleryHints());
    NetworkCard(widgets);

    // Tabs: a selection group whose buttons are LudoButtons; the page changes after the press.
    GameObject* tabs = B::MakeNode(ui, "Tabs", {0, 628}, {720, 92});
    Image* track = B::MakeImage(tabs, "Track", UiTheme::Pill(), {0, 0}, {720, 92}, Color(0.05f, 0.05f, 0.2f, 0.45f));
    track->raycastTarget = false;
    Image* highlight = B::MakeImage(tabs, "Highlighter", UiTheme::Pill(), {0, 0}, {350, 78}, Color::White());
    highlight->raycastTarget = false;
    Image* check = B::MakeImage(&highlight->GetGameObject(), "Check", UiTheme::Check(), {-150, 0}, {34, 34}, UiTheme::Green);
    check->raycastTarget = false;
    auto* group = tabs->AddComponent<SelectableButtons>();
    const char* names[2] = {"TOOLKIT", "GAME WIDGETS"};
    std::vector<Ref<Text>> labels;
    for (int i = 0; i < 2; ++i) {
        // Centres at -180 and 180 with a width of 350 leave 10 between the tabs and 5 at both ends
        // of the 720 track.
        Button* b = B::MakeButton(tabs, names[i], "", {-180.0f + 360 * i, 0}, {350, 78}, Color::Clear());
        Text* l = B::MakeLabel(&b->GetGameObject(), "Label", names[i], 32, {18, 0}, {300, 60}, Color::White());
        l->raycastTarget = false;
        labels.push_back(l);
        // Added for its Clicks list, which the page switch listens to; Anim::None leaves the
        // highlighter as the tab's own visible reaction.
        auto* lb = b->GetGameObject().AddComponent<LudoButton>();
        lb->ButtonAnimation = Anim::None;
        group->Buttons.push_back(b);
    }
    group->Highlighter = &highlight->GetGameObject();
    group->CheckMark = &check->GetGameObject();
    // Tells the selection group which tab is marked. The pages themselves are switched by show, so
    // the call at the end must be given the same value.
    group->ActiveIndex = page;
    // Captures copies of the Refs, since the listeners keep using it after Build's locals are
    // gone. The chosen label turns dark against the white highlighter, and the other stays white
    // on the dark track.
    auto show = [toolkit, widgets = Ref<GameObject>(widgets), labels](int which) {
        for (const auto& g : toolkit)
            if (g) g->SetActive(which == 0);
        if (widgets) widgets->SetActive(which == 1);
        for (size_t i = 0; i < labels.size(); ++i)
            if (labels[i]) labels[i]->color = static_cast<int>(i) == which ? UiTheme::Ink : Color::White();
    };
    // Comes after the loop that gave the buttons their LudoButton. The listener captures i by
    // value, so the first tab calls show(0) and the second show(1).
    for (int i = 0; i < 2; ++i)
        group->Buttons[i]->GetComponent<LudoButton>()->Clicks.AddListener([show, i] { show(i); });
    // Until this call both pages are active on top of each other; it hides the one that isn't
    // wanted and sets the label colours.
    show(page);
}

}  // namespace Kestrune::UI
