/*
 * Builds one static screen of sample widgets in code, on three canvases that set what covers what:
 * a camera-mode backdrop, the gallery itself, and a toast above it. Build works from top to
 * bottom, making each card first and then hanging its content on the card's object, so child
 * positions are offsets from the card and not from the screen. The local helpers make the parts
 * that repeat, a titled card and a currency counter. After Build returns, the part this code still
 * drives is the countdown component on each ring, which rewrites its ring and label on every
 * update.
 */
#include "engine/ui/WidgetGallery.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"

namespace Kestrune::Engine {
namespace {
using B = UiBuilder;

// Runs a turn timer down, again and again, and shows the seconds left.
class GalleryCountdown : public Component {
public:
    Image* fill = nullptr;
    Text* label = nullptr;
    float duration = 10;
    float offset = 0;

protected:
    // The remaining time comes from the running clock and not from a counter, so there is no state
    // to reset between rounds. With duration 10 and offset 8.2, time 0 gives t = 8.2 and left =
    // 1.8: the ring is 18% full and the label reads 2. The duration must not be zero, as it
    // divides here.
    void Update() override {
        float t = std::fmod(static_cast<float>(Time::TimeSinceStart()) + offset, duration);
        float left = duration - t;
        if (fill) fill->fillAmount = left / duration;
        // As t stays below duration, left is never 0; rounding up makes the label run from 10 to 1
        // and then start again at 10, without showing a 0.
        if (label) label->text = std::to_string(static_cast<int>(std::ceil(left)));
    }
};

// Returns the panel's image, whose object is the parent for the card's content. The title's centre
// lies 78 below the top edge, so a card 420 high has it at y = 210 - 78 = 132. The title box is
// 120 narrower than the card, which leaves 60 free on each side.
Image* Card(GameObject* parent, const char* name, Vec2 pos, Vec2 size, const char* title) {
    Image* card = B::MakeImage(parent, name, UiTheme::Panel(), pos, size);
    card->raycastTarget = false;
    Text* t = B::MakeLabel(&card->GetGameObject(), "Title", title, 44, {0, size.y / 2 - 78}, {size.x - 120, 60},
                           UiTheme::Ink, TextAnchor::MiddleLeft);
    (void)t;
    return card;
}

// The icon and the add button stick out of the pill on purpose-sized offsets: the pill ends at 165
// from its centre, the icon reaches 130 + 52 = 182 on the left and the button 130 + 42 = 172 on
// the right.
GameObject* Counter(GameObject* parent, const char* name, Vec2 pos, SpritePtr icon, const char* value, Color plus) {
    Image* pill = B::MakeImage(parent, name, UiTheme::Pill(), pos, {330, 96}, Color(0.08f, 0.1f, 0.22f, 0.75f));
    GameObject* g = &pill->GetGameObject();
    B::MakeImage(g, "Icon", std::move(icon), {-130, 2}, {104, 104});
    B::MakeLabel(g, "Value", value, 40, {2, 0}, {170, 80}, Color::White(), TextAnchor::MiddleCenter);
    Button* add = B::MakeButton(g, "Add", "+", {130, 0}, {84, 84}, plus);
    // The sign is bigger than a caption: its box is the whole face, so it fits at its own size.
    GameObject* sign = add->GetGameObject().FindChild("Label");
    // This depends on MakeButton naming its caption object "Label" and putting a Text on it; a
    // change of that name there must be made here too.
    sign->GetComponent<Text>()->fontSize = 56;
    sign->GetRectTransform()->Place({0, 84 * 0.045f}, {84, 84 * 0.8f});
    return g;
}
}  // namespace

// The registered scene calls Build without a callback, so it shows the theme's own pictures in the
// dice card.
void WidgetGallery::Register(Runtime& engine) { engine.RegisterScene(SceneName, [] { Build(); }); }

void WidgetGallery::Build(const std::function<void(GameObject* card)>& fillModels) {
    // Background on a camera-mode canvas: behind any world sprites.
    GameObject* back = B::MakeCanvas("Background Canvas", -10);
    // The render mode, more than the order of -10, puts this behind the sprites: camera canvases
    // are drawn before the world, overlay canvases after it.
    back->GetComponent<Canvas>()->renderMode = CanvasRenderMode::ScreenSpaceCamera;
    B::MakeFill(back, "Backdrop", UiTheme::Background(), Color::White())->raycastTarget = false;

    GameObject* ui = B::MakeCanvas("Gallery Canvas", 0);

    // ---- top bar: currency counters
    Counter(ui, "Coins", {-330, 860}, UiTheme::Coin(), "12,450", UiTheme::Green);
    Counter(ui, "Gems", {40, 860}, UiTheme::Gem(), "320", UiTheme::Green);
    Button* settings = B::MakeButton(ui, "Star", "", {420, 860}, {110, 110}, UiTheme::Purple);
    B::MakeImage(&settings->GetGameObject(), "Icon", UiTheme::Star(), {0, 6}, {64, 64});

    // ---- title
    Text* title = B::MakeLabel(ui, "Title", "KESTRUNE", 120, {0, 725}, {1000, 150}, Color::White());
    title->outlineWidth = 7;
    title->outlineColor = Color::Rgb(0x2a1f73);
    title->shadowOffset = {0, -10};
    title->shadowColor = Color(0, 0, 0, 0.35f);
    B::MakeLabel(ui, "Subtitle", "UI toolkit gallery", 42, {0, 632}, {900, 60}, Color(0.86f, 0.84f, 1, 1), TextAnchor::MiddleCenter,
                 FontStyle::Regular);

    // ---- buttons and text
    Image* a = Card(ui, "Buttons Card", {0, 385}, {1020, 420}, "Buttons");
    // Three buttons of 280 and two gaps of 30 make exactly 900, the width of the row. The buttons
    // are made at {0, 0} because the layout group places them; a fourth would need a wider row or
    // smaller buttons.
    GameObject* row = B::MakeNode(&a->GetGameObject(), "Button Row", {0, 35}, {900, 150});
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 30;
    h->childAlignment = TextAnchor::MiddleCenter;
    B::MakeButton(row, "Play", "PLAY", {0, 0}, {280, 140}, UiTheme::Green);
    B::MakeButton(row, "Shop", "SHOP", {0, 0}, {280, 140}, UiTheme::Orange);
    Button* locked = B::MakeButton(row, "Locked", "LOCKED", {0, 0}, {280, 140}, UiTheme::Blue);
    locked->interactable = false;
    Text* para = B::MakeLabel(&a->GetGameObject(), "Paragraph",
                              "Labels wrap inside their box and align left, centre or right; a disabled button "
                              "is dimmed and ignores taps.",
                              32, {0, -112}, {900, 120}, UiTheme::Muted, TextAnchor::UpperLeft, FontStyle::Regular);
    para->lineSpacing = 1.1f;

    // ---- dice and models
    Image* b = Card(ui, "Dice Card", {0, -100}, {1020, 500}, "Dice & models");
    // An empty std::function tests false, which is the default argument's case. A given callback
    // runs here, once and before Build goes on, so it may use what the caller holds by reference;
    // it has to fill the card by itself, as the pictures below are then left out.
    if (fillModels) {
        fillModels(&b->GetGameObject());
    } else {
        // Without a game: the theme's own pictures.
        const SpritePtr icons[] = {UiTheme::Coin(), UiTheme::Gem(), UiTheme::Star(), UiTheme::Check(), UiTheme::Circle()};
        const Color tints[] = {Color::White(), Color::White(), Color::White(), UiTheme::Green, UiTheme::Blue};
        B::MakeImage(&b->GetGameObject(), "Shelf", UiTheme::Field(), {0, 60}, {960, 210}, Color(0.86f, 0.89f, 0.98f, 1));
        // Centres run from -380 to 380 in steps of 190. At 185 wide, neighbours are 5 apart and
        // the outer edges reach 472.5, just inside the shelf's half width of 480.
        for (int i = 0; i < 5; ++i)
            B::MakeImage(&b->GetGameObject(), "Icon " + std::to_string(i), icons[i], {-380.0f + i * 190.0f, 60},
                         {185, 185}, tints[i]);
        const Color chips[] = {UiTheme::Blue, UiTheme::Red, UiTheme::Green, UiTheme::Yellow};
        for (int i = 0; i < 4; ++i)
            B::MakeImage(&b->GetGameObject(), "Chip " + std::to_string(i), UiTheme::Pill(), {-345.0f + i * 230.0f, -135},
                         {215, 100}, chips[i]);
    }

    // ---- fills, input, groups
    Image* c = Card(ui, "Fill Card", {0, -625}, {1020, 520}, "Timers, bars & fields");
    GameObject* cg = &c->GetGameObject();
    const Color ringColors[3] = {UiTheme::Green, UiTheme::Yellow, UiTheme::Red};
    const float offsets[3] = {1.5f, 5.0f, 8.2f};
    for (int i = 0; i < 3; ++i) {
        Vec2 at{-380.0f + i * 150.0f, 75};
        // The faint full ring stays whole under the coloured one, so the part of the turn already
        // used remains visible as the coloured ring shrinks.
        B::MakeImage(cg, "Ring Track " + std::to_string(i), UiTheme::Ring(), at, {130, 130}, Color(0.15f, 0.18f, 0.35f, 0.12f));
        Image* ring = B::MakeImage(cg, "Ring " + std::to_string(i), UiTheme::Ring(), at, {130, 130}, ringColors[i]);
        ring->type = ImageType::Filled;
        ring->fillMethod = FillMethod::Radial360;
        ring->fillOrigin = 2;
        Text* n = B::MakeLabel(cg, "Seconds " + std::to_string(i), "10", 46, at, {110, 80}, UiTheme::Ink);
        auto* cd = ring->GetGameObject().AddComponent<GalleryCountdown>();
        // The component owns neither object, it only points at them. Ring and label both belong to
        // this card; code that removes the label alone must clear this pointer first.
        cd->fill = ring;
        cd->label = n;
        cd->offset = offsets[i];
    }
    // A vertical list of chips; the middle one sits in a half-transparent canvas group.
    GameObject* list = B::MakeNode(cg, "Chip List", {290, 65}, {340, 240});
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    v->spacing = 14;
    v->childAlignment = TextAnchor::UpperCenter;
    const char* chips[3] = {"Layout group", "Canvas group 50%", "Sorting order"};
    const Color chipColors[3] = {UiTheme::Blue, UiTheme::Purple, UiTheme::Orange};
    for (int i = 0; i < 3; ++i) {
        Image* chip = B::MakeImage(list, std::string("Chip ") + chips[i], UiTheme::Pill(), {0, 0}, {340, 68}, chipColors[i]);
        B::MakeLabel(&chip->GetGameObject(), "Label", chips[i], 30, {0, 0}, {320, 60});
        // The group's alpha multiplies into everything below it, so the pill and its label fade
        // together, with no change to their own colours.
        if (i == 1) chip->GetGameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    }
    // Progress bar.
    Image* track = B::MakeImage(cg, "XP Track", UiTheme::BarTrack(), {-170, -95}, {580, 50});
    Image* fill = B::MakeImage(&track->GetGameObject(), "XP Fill", UiTheme::BarFill(), {0, 0}, {580, 50}, UiTheme::Yellow);
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    // The fill has the track's full size and is cut to 62% of it, about 360 of 580. The label
    // beside it is fixed text, so the two numbers have to be changed together.
    fill->fillAmount = 0.62f;
    B::MakeLabel(cg, "XP Label", "XP 62 / 100", 32, {270, -95}, {240, 50}, UiTheme::Ink, TextAnchor::MiddleLeft);
    // Input field with typed text.
    InputField* field = B::MakeInputField(cg, "Name Field", "Player name", {0, -178}, {900, 92}, 16);
    field->SetTextWithoutNotify("Kestrune Player");

    // ---- a toast on a canvas with a higher sorting order, overlapping the card below it
    GameObject* top = B::MakeCanvas("Toast Canvas", 10);
    // The toast spans y -920 to -836 and the card above ends at -885, so they share a strip 49
    // high where the sorting order can be seen.
    Image* toast = B::MakeImage(top, "Toast", UiTheme::Pill(), {0, -878}, {720, 84}, UiTheme::Purple);
    B::MakeImage(&toast->GetGameObject(), "Check", UiTheme::Check(), {-310, 0}, {56, 56}, Color::White());
    B::MakeLabel(&toast->GetGameObject(), "Label", "Drawn on top: sorting order 10", 32, {24, 0}, {620, 70});
}

}  // namespace Kestrune::Engine
