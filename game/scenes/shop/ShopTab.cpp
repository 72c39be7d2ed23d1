/*
 * Builds the shop's whole object tree in code and then switches between its four sections.
 * ShopTab::Build runs from BeginConstruction to EndConstruction: the inventory manager first, then
 * the sections, the category row and the two popups, and last a first call of Show. The lists do
 * not get finished entries but factories that call BuildDesignEntry, one card per call. Sections
 * and Categories are filled in the order of the Section enum, because Show uses the enum value as
 * the index into both. Positions count from the middle of the parent, with y growing upwards.
 */
#include "game/scenes/shop/ShopTab.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "game/audio/GameSounds.h"
#include "game/battle/BattleTemplates.h"
#include "game/battle/BombsInventoryUI.h"
#include "game/scenes/shop/BoardsInventoryUI.h"
#include "game/scenes/shop/DicesInventoryUI.h"
#include "game/scenes/shop/InventoryItemUI.h"
#include "game/scenes/shop/InventoryManager.h"
#include "game/scenes/shop/PiecesInventoryUI.h"
#include "game/scenes/shop/PurchaseConfirmPopup.h"
#include "game/inventory/PurchaseBurst.h"
#include "game/match_ui/InsufficientGemsPopup.h"
#include "game/widgets/DieView.h"
#include "game/widgets/LoadingSpinnerUI.h"
#include "game/widgets/LudoButton.h"
#include "game/widgets/Popup.h"
#include "game/widgets/WidgetBuilder.h"
#include "game/scenes/WalletDisplayBuilder.h"

namespace Kestrune::Inventory {

using namespace Engine;
using B = UiBuilder;

namespace {

// Card tint for the active design; the other cards stay white. GemPill colours the price face and
// the Buy button alike.
constexpr Color CardActive = Color::Rgb(0xfff3c4);
constexpr Color GemPill = Color::Rgb(0x8b5cf6);

// Takes no raycasts, so a picture laid over a button does not swallow the button's taps.
Image* Picture(GameObject* parent, const std::string& name, SpritePtr sprite, Vec2 at, Vec2 size,
               Color color = Color::White()) {
    Image* image = B::MakeImage(parent, name, std::move(sprite), at, size, color);
    image->raycastTarget = false;
    return image;
}

// One line of centred text: wrapping is off, so a long text runs past its box instead of breaking.
// Like Picture, it lets taps through.
Text* Label(GameObject* parent, const std::string& name, const std::string& text, float size, Vec2 at, Vec2 box,
            Color color, FontStyle style = FontStyle::Bold) {
    Text* t = B::MakeLabel(parent, name, text, size, at, box, color, TextAnchor::MiddleCenter, style);
    t->raycastTarget = false;
    t->wrap = false;
    return t;
}

// "Sign in to see the designs" behind an empty list.
GameObject* EmptyNotice(GameObject* parent, float listTop) {
    // The box is 200 high around listTop - 300, so the notice starts 200 below the top of the
    // list.
    Text* t = B::MakeLabel(parent, "Empty", "Sign in to browse the designs", 40, {0, listTop - 300}, {900, 200},
                           Color(1, 1, 1, 0.8f), TextAnchor::MiddleCenter, FontStyle::Regular);
    t->raycastTarget = false;
    return &t->GetGameObject();
}

// List must be a component with Content and EmptyNotice members. The list itself goes back through
// out, since each list type names its entry factory differently and the caller has to set it.
template <typename List>
GameObject* DesignSection(GameObject* parent, const std::string& name, Vec2 size, float listTop, List** out) {
    GameObject* section = B::MakeNode(parent, name, {0, 0}, size);
    GameObject* empty = EmptyNotice(section, listTop);
    // The node is 1400 high and placed by its middle, so listTop - 700 puts its upper edge exactly
    // at listTop.
    GameObject* content = B::MakeNode(section, "Content", {0, listTop - 700}, {1000, 1400});
    auto* list = section->AddComponent<List>();
    list->Content = content;
    list->EmptyNotice = empty;
    *out = list;
    return section;
}

// A design purchase short of gems: the popup says so and leads to the shop, or just closes.
void BuildInsufficientGemsPopup(std::function<void(int)> selectTab) {
    Popup* popup = UI::WidgetBuilder::MakePopup("Insufficient Gems", "Not enough gems", {860, 700}, 60);
    GameObject* body = popup->Content ? popup->Content->FindChild("Body") : nullptr;
    // Without a body nothing more is built: the popup gets no InsufficientGemsPopup component and
    // selectTab is dropped.
    if (!body) return;
    Picture(body, "Gem", UiTheme::Gem(), {0, 120}, {150, 150});
    Text* message = B::MakeLabel(body, "Message", "This design costs more gems than you have.", 38, {0, -20},
                                 {700, 110}, UiTheme::Muted, TextAnchor::MiddleCenter, FontStyle::Regular);
    message->raycastTarget = false;
    auto* gems = popup->GetGameObject().AddComponent<InsufficientGemsPopup>();
    gems->Tabs = std::move(selectTab);
    // The click handlers keep Refs and test them at each tap, so a tap does nothing once a Ref
    // yields no object.
    Ref<InsufficientGemsPopup> gemsRef(gems);
    Ref<Popup> popupRef(popup);
    // The safe choice on the left, the action on the right, as in every two-button dialog.
    UI::WidgetBuilder::MakeLudoButton(body, "Close", "CLOSE", {-210, -170}, {280, 120}, UiTheme::Blue)
        ->Clicks.AddListener([popupRef] {
            if (Popup* p = popupRef.Get()) p->Close();
        });
    // The buttons differ in width, so their centres are not symmetric: Close covers x -350 to -70
    // and this one -50 to 370, which leaves a gap of 20.
    UI::WidgetBuilder::MakeLudoButton(body, "Go To Shop", "GO TO SHOP", {160, -170}, {420, 120}, UiTheme::Green)
        ->Clicks.AddListener([gemsRef] {
            if (InsufficientGemsPopup* p = gemsRef.Get()) p->GoToShop();
        });
}

// Gems are spent at a second tap only: price and balance first.
void BuildConfirmPopup() {
    Popup* popup = UI::WidgetBuilder::MakePopup("Confirm Purchase", "Buy this design?", {860, 640}, 60);
    GameObject* body = popup->Content ? popup->Content->FindChild("Body") : nullptr;
    if (!body) return;
    auto* confirm = popup->GetGameObject().AddComponent<PurchaseConfirmPopup>();
    Picture(body, "Gem", UiTheme::Gem(), {0, 110}, {120, 120});
    // Left empty because design, price and balance differ with each question; the component
    // reaches the label through MessageText.
    Text* message = B::MakeLabel(body, "Message", "", 38, {0, -20}, {720, 120}, UiTheme::Muted,
                                 TextAnchor::MiddleCenter, FontStyle::Regular);
    message->raycastTarget = false;
    confirm->MessageText = message;
    Ref<PurchaseConfirmPopup> ref(confirm);
    // Two equal buttons around the middle: Cancel covers x -350 to -20 and Buy 20 to 350.
    UI::WidgetBuilder::MakeLudoButton(body, "Cancel", "CANCEL", {-185, -140}, {330, 120}, UiTheme::Blue)
        ->Clicks.AddListener([ref] {
            if (PurchaseConfirmPopup* p = ref.Get()) p->Cancel();
        });
    UI::WidgetBuilder::MakeLudoButton(body, "Buy", "BUY", {185, -140}, {330, 120}, GemPill)
        ->Clicks.AddListener([ref] {
            if (PurchaseConfirmPopup* p = ref.Get()) p->Buy();
        });
}

}  // namespace

// Makes one card of 440 by 420 and hands its parts to the InventoryItemUI on its root. Badge,
// spinner and notice start hidden. The texts for name, price and notice are filled in later, per
// design.
GameObject* ShopTab::BuildDesignEntry(GameObject* parent, bool dieModel) {
    GameObject* root = GameObject::CreateUI("Design", parent);
    root->GetRectTransform()->Place({0, 0}, {440, 420});
    B::AddImage(root, UiTheme::Panel());
    auto* button = root->AddComponent<Button>();
    // The button adds no press or hover effect of its own; the card's colours are the two given to
    // the entry below.
    button->transition = Selectable::Transition::None;
    root->AddComponent<CanvasGroup>();
    auto* entry = root->AddComponent<InventoryItemUI>();
    entry->ActiveColor = CardActive;
    entry->InactiveColor = Color::White();

    // Holds the design's own parts. The badge, spinner and notice are children of root instead, so
    // they do not vanish when Content is hidden.
    GameObject* content = B::MakeNode(root, "Content", {0, 0}, {440, 420});
    entry->Content = content;
    Picture(content, "Stage", UiTheme::Circle(), {0, 62}, {220, 220}, Color::Rgb(0xeef1f8));
    // Has no sprite yet. Designs of other proportions are fitted into the square without being
    // stretched.
    Image* icon = Picture(content, "Icon", nullptr, {0, 62}, {236, 236});
    icon->preserveAspect = true;
    entry->IconImage = icon;
    // Only dice get a model. For boards and pieces ModelRenderer stays unset, so code using it has
    // to allow for that.
    if (dieModel) {
        GameObject* model = B::MakeNode(content, "Model", {0, 66}, {132, 132});
        auto* die = model->AddComponent<UI::DieView>();
        die->raycastTarget = false;
        die->motionTrail = false;
        // Turned about two axes, so the die shows more than one face.
        model->GetTransform().SetLocalRotation(Quat::Euler({-20, 30, 0}));
        entry->ModelRenderer = die;
    }
    entry->NameText = Label(content, "Name", "", 34, {0, -84}, {400, 46}, UiTheme::Ink);

    // MakeButtonFace returns the face's text, so the face object is fetched by its name; the names
    // given here and to FindChild must stay the same. Price and Activate lie on the same spot, y
    // -182 to -102, so only one of them should be visible at a time.
    entry->CostText = UI::WidgetBuilder::MakeButtonFace(content, "Price", {0, -142}, {260, 80}, GemPill, UiTheme::Gem());
    entry->CostButtonIndicator = content->FindChild("Price");
    entry->ActivateIndicatorText = UI::WidgetBuilder::MakeButtonFace(content, "Activate", {0, -142}, {260, 80}, UiTheme::Green);
    entry->ActivateButtonIndicator = content->FindChild("Activate");
    Image* badge = Picture(root, "Active Mark", UiTheme::Circle(), {168, 160}, {64, 64}, UiTheme::Green);
    Picture(&badge->GetGameObject(), "Check", UiTheme::Check(), {0, 0}, {42, 42});
    entry->ActiveIndicator = &badge->GetGameObject();
    badge->GetGameObject().SetActive(false);

    // Made after Content, as a later child of root, so that it lies over the picture while
    // something loads.
    GameObject* spinner = &Picture(root, "Loading", UiTheme::Ring(), {0, 20}, {110, 110}, UiTheme::Purple)->GetGameObject();
    spinner->AddComponent<UI::LoadingSpinnerUI>();
    spinner->SetActive(false);
    entry->LoadingIndicator = spinner;

    Image* notice = Picture(root, "Notice", UiTheme::Pill(), {0, 40}, {420, 80}, Color::Rgb(0x27304d, 0.92f));
    entry->NoticeText = Label(&notice->GetGameObject(), "Label", "", 30, {0, 0}, {400, 60}, Color::White());
    entry->Notice = &notice->GetGameObject();
    notice->GetGameObject().SetActive(false);
    return root;
}

ShopTab* ShopTab::Build(GameObject* parent, std::function<void(int)> selectTab, bool withWalletAndTitle) {
    // The lists wake once the whole tree is wired, also when the shop opens in a running scene.
    Runtime::Current().BeginConstruction();
    // A parent without a rect, or no parent at all, gives the size of a 1080 by 1920 portrait
    // screen.
    const Vec2 size = parent && parent->GetRectTransform() ? parent->GetRectTransform()->Size() : Vec2{1080, 1920};
    const float top = size.y / 2;
    // From the top: the wallet and the title (when the shop stands alone), the categories, the list.
    const float categoriesY = withWalletAndTitle ? top - 350 : top - 70;
    // For a height of 1920, top is 960. Alone, the categories sit at 610 and the list starts at
    // 520; without wallet and title these are 890 and 800.
    const float listTop = categoriesY - 90;
    GameObject* root = B::MakeNode(parent, Name, {0, 0}, size);
    auto* shop = root->AddComponent<ShopTab>();

    GameObject* manager = B::MakeNode(root, "Inventory Manager", {0, 0}, {10, 10});
    auto* sound = manager->AddComponent<AudioSource>();
    sound->clip = Audio::GameSounds::HomeChime();
    // Otherwise the chime would sound as soon as the shop wakes.
    sound->playOnAwake = false;
    auto* inventory = manager->AddComponent<InventoryManager>();
    inventory->EffectAudio = sound;
    inventory->PurchaseEffect = [](GameObject* p) { return PurchaseBurst::Build(p); };

    if (withWalletAndTitle) {
        WalletDisplayBuilder::MakeCoins(root, {-250, top - 100});
        WalletDisplayBuilder::MakeGems(root, {250, top - 100});
        Text* title = Label(root, "Title", "SHOP", 84, {0, top - 225}, {800, 110}, Color::White());
        title->outlineWidth = 6;
        title->outlineColor = Color(0.08f, 0.06f, 0.2f, 0.5f);
    }

    GameObject* sections = B::MakeNode(root, "Sections", {0, 0}, size);
    BoardsInventoryUI* boards = nullptr;
    PiecesInventoryUI* pieces = nullptr;
    DicesInventoryUI* dices = nullptr;
    // Keep this order, with bombs last: Show takes Boards as index 0, Pieces as 1, Dice as 2 and
    // Bombs as 3.
    shop->Sections.emplace_back(DesignSection(sections, "Boards", size, listTop, &boards));
    shop->Sections.emplace_back(DesignSection(sections, "Pieces", size, listTop, &pieces));
    shop->Sections.emplace_back(DesignSection(sections, "Dice", size, listTop, &dices));
    // The factories are set before EndConstruction, so each list has its own by the time it wakes.
    // Only dice ask for the model.
    boards->BoardItemPrefab = [](GameObject* p) { return BuildDesignEntry(p, false); };
    pieces->PiecePrefab = [](GameObject* p) { return BuildDesignEntry(p, false); };
    dices->DicePrefab = [](GameObject* p) { return BuildDesignEntry(p, true); };

    // Bombs are products and not designs, so this section is built by hand: one row of products, a
    // hint and no sign-in notice.
    GameObject* bombs = B::MakeNode(sections, "Bombs", {0, 0}, size);
    GameObject* spawn = B::MakeNode(bombs, "Products", {0, listTop - 180}, {900, 320});
    auto* bombList = bombs->AddComponent<Bombs::BombsInventoryUI>();
    bombList->BombProduct = [](GameObject* p) { return BattleTemplates::BuildBombProduct(p); };
    bombList->SpawnContainer = spawn;
    Text* hint = B::MakeLabel(bombs, "Hint",
                              "In a Battle match against bots, one bomb arms every piece that can move. "
                              "A piece lays its bomb where its move ends; the next enemy piece to stop "
                              "beside it goes back to its yard.",
                              34, {0, listTop - 520}, {860, 240}, Color(1, 1, 1, 0.85f), TextAnchor::MiddleCenter,
                              FontStyle::Regular);
    hint->raycastTarget = false;
    shop->Sections.emplace_back(bombs);

    // The category row: a pill slides under the chosen one.
    const char* names[] = {"BOARDS", "PIECES", "DICE", "BOMBS"};
    // Each category gets a step of 980 / 4 = 245, and its button is 8 narrower, which leaves a
    // small gap between neighbours.
    const float width = 980, step = width / 4, h = 110;
    GameObject* row = B::MakeNode(root, "Categories", {0, categoriesY}, {width, h});
    Picture(row, "Track", UiTheme::Pill(), {0, 0}, {width + 16, h + 16}, Color(0.05f, 0.06f, 0.2f, 0.35f));
    // Made before the buttons, so the labels are drawn over the pill. It starts at -490 + 122.5 =
    // -367.5, the middle of the first button.
    shop->Highlighter = &Picture(row, "Highlighter", UiTheme::Pill(), {-width / 2 + step / 2, 0}, {step - 8, h}, UiTheme::Yellow)
                             ->GetGameObject();
    Ref<ShopTab> ref(shop);
    // The centres come out at -367.5, -122.5, 122.5 and 367.5. The names array has to follow the
    // Section order too, as i becomes the section.
    for (int i = 0; i < 4; ++i) {
        Button* b = B::MakeButton(row, names[i], "", {-width / 2 + step * (static_cast<float>(i) + 0.5f), 0}, {step - 8, h},
                                  Color::Clear());
        b->transition = Selectable::Transition::None;
        // Show finds this text by the name "Label" to recolour it.
        Label(&b->GetGameObject(), "Label", names[i], 38, {0, 2}, {step - 16, h - 10}, Color::White());
        b->onClick.AddListener([ref, i] {
            if (ShopTab* s = ref.Get()) s->Show(static_cast<Section>(i));
        });
        shop->Categories.emplace_back(&b->GetGameObject());
    }

    BuildInsufficientGemsPopup(std::move(selectTab));
    BuildConfirmPopup();

    // Called before EndConstruction, so only the boards section is active when the tree wakes.
    shop->Show(Section::Boards);
    Runtime::Current().EndConstruction();
    return shop;
}

// Activates the chosen section, deactivates the others, recolours the labels and moves the pill.
// Objects that are gone are skipped. Showing the current section again is harmless.
void ShopTab::Show(Section section) {
    m_Shown = section;
    const auto index = static_cast<size_t>(section);
    for (size_t i = 0; i < Sections.size(); ++i)
        if (GameObject* g = Sections[i].Get()) g->SetActive(i == index);
    for (size_t i = 0; i < Categories.size(); ++i)
        if (GameObject* c = Categories[i].Get())
            if (GameObject* label = c->FindChild("Label"))
                if (auto* t = label->GetComponent<Text>()) t->color = i == index ? UiTheme::Ink : Color::White();
    GameObject* h = Highlighter.Get();
    GameObject* target = index < Categories.size() ? Categories[index].Get() : nullptr;
    if (!h || !target) return;
    // A quick second tap may come during the 0.2 second slide; the old tween would go on pulling
    // the pill towards the earlier category.
    Tweens::KillTweensOf(h);
    // The pill and the buttons are children of the same row, so the button's local position fits
    // the pill unchanged.
    const Vec3 to = target->GetTransform().LocalPosition();
    // The first placement jumps; a change of category slides.
    if (!m_Placed)
        h->GetTransform().SetLocalPosition(to);
    else
        DOLocalMove(h->GetTransform(), to, 0.2f).SetEase(Ease::OutQuad);
    // Reached only after the pill was really placed; a call that returned early leaves the next
    // one to jump.
    m_Placed = true;
}

}  // namespace Kestrune::Inventory
