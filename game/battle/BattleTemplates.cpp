/*
 * Builds in code the objects that bombs need in a match: the bomb and ring on a pawn, the seats'
 * bombs buttons, the shop popup with its product card, and the explosion. AddToGameScene makes the
 * shop first, because each button it then fills is given that one popup. The product card and the
 * explosion are handed to components as callbacks, so they are built when those components ask for
 * them. AddBomb works on a single pawn and does not depend on the scene setup.
 */
#include "game/battle/BattleTemplates.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "game/audio/GameSounds.h"
#include "engine/core/Runtime.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "game/battle/Bomb.h"
#include "game/battle/BombArt.h"
#include "game/battle/BombProductUI.h"
#include "game/battle/BombsInventoryUI.h"
#include "game/battle/BombsButton.h"
#include "game/battle/ExplosionEffect.h"
#include "game/battle/PieceBomb.h"
#include "game/battle/UnlaidBombNotice.h"
#include "game/widgets/Toast.h"
#include "game/inventory/PurchaseBurst.h"
#include "game/match/GameManager.h"
#include "game/match/Piece.h"
#include "game/match/Player.h"
#include "game/widgets/LudoButton.h"
#include "game/widgets/Popup.h"
#include "game/widgets/WidgetBuilder.h"

namespace Kestrune {

using namespace Engine;
using Enums::PlayerColor;
using B = UiBuilder;

namespace {

// Raycasts are off so that the picture does not catch presses meant for the object it decorates.
Image* Picture(GameObject* parent, const std::string& name, SpritePtr sprite, Vec2 at, Vec2 size) {
    Image* image = B::MakeImage(parent, name, std::move(sprite), at, size);
    image->raycastTarget = false;
    return image;
}

}  // namespace

void BattleTemplates::AddBomb(GameObject& pieceObject, Piece& piece) {
    // Armed, the bomb rides on the pawn's shoulder; laid, it sits in the middle of its square.
    GameObject* g = GameObject::CreateUI("Bomb", &pieceObject);
    g->GetRectTransform()->Place({20, 44}, {BombSize, BombSize});
    g->SetTag("Bomb");
    Image* image = Picture(g, "Image", BombArt::Bomb(PlayerColor::Blue), {0, 0}, {BombSize, BombSize});
    auto* collider = g->AddComponent<CircleCollider2D>(BombColliderRadius);
    collider->SetTrigger(true);
    // The trigger starts switched off, so a bomb that has only been created cannot be set off by a
    // pawn passing over it. Whatever lays the bomb has to enable it.
    collider->SetEnabled(false);
    auto* bomb = g->AddComponent<Bomb>();
    bomb->BombPiece = &piece;
    bomb->BombImage = image;
    // The image starts blue whatever the seat; the four sprites let the component change it to the
    // pawn's colour.
    bomb->BlueSprite = BombArt::Bomb(PlayerColor::Blue);
    bomb->RedSprite = BombArt::Bomb(PlayerColor::Red);
    bomb->GreenSprite = BombArt::Bomb(PlayerColor::Green);
    bomb->YellowSprite = BombArt::Bomb(PlayerColor::Yellow);
    bomb->ExplosionEffect = [](GameObject* parent) { return BuildExplosion(parent); };
    // The piece and its PieceBomb component must point at the same bomb, so both references are
    // set here together.
    piece.BombRef = bomb;
    auto* holder = pieceObject.AddComponent<PieceBomb>();
    holder->BombRef = bomb;
    // Armed, a pulsing ring round the pawn's base says which pawns lay a bomb when moved.
    Image* ring = Picture(&pieceObject, "Armed Mark", UiTheme::Ring(), {0, -4}, {ArmedMarkSize, ArmedMarkSize});
    ring->color = Color::Rgb(0xffd23f);
    // UI siblings draw in order, so as first child the ring lies beneath the pawn's other pictures
    // instead of covering them.
    ring->GetGameObject().SetAsFirstSibling();
    ring->GetGameObject().SetActive(false);
    holder->ArmedMark = &ring->GetGameObject();
}

// The seat's place has to be an object without these components yet, since they are added to it
// directly and not to a child.
void BattleTemplates::FillBombsButton(GameObject& object, Popup* shop) {
    Image* face = object.AddComponent<Image>();
    face->sprite = BombArt::ButtonFace();
    // The face is the one part of the button that takes presses; icon, badge and number have
    // raycasts off and let them through.
    face->raycastTarget = true;
    auto* button = object.AddComponent<Button>();
    button->transition = Selectable::Transition::None;  // the canvas group does the fading
    // Starts unpressable and faded to match, until the BombsButton component decides otherwise.
    button->interactable = false;
    auto* group = object.AddComponent<CanvasGroup>();
    group->alpha = BombsButton::InactiveAlpha;
    auto* sound = object.AddComponent<AudioSource>();
    sound->clip = Audio::GameSounds::Click();
    sound->playOnAwake = false;

    Image* icon = Picture(&object, "Icon", BombArt::Bomb(PlayerColor::Blue), {-4, -4}, {84, 84});
    Picture(&object, "Badge", BombArt::Badge(), {36, 36}, {48, 48});
    // The number shares the badge's position and size, 48 square at (36, 36), so the two have to
    // be moved together.
    Text* count = B::MakeLabel(&object, "Count", "0", 30, {36, 36}, {48, 48}, Color::White());
    count->raycastTarget = false;
    count->wrap = false;

    auto* bombs = object.AddComponent<BombsButton>();
    bombs->ButtonRef = button;
    bombs->IconImage = icon;
    bombs->CountText = count;
    bombs->CountImage = count;  // the number itself takes the seat colour on its white badge
    bombs->ShopPopup = shop;
    bombs->BlueSprite = BombArt::Bomb(PlayerColor::Blue);
    bombs->RedSprite = BombArt::Bomb(PlayerColor::Red);
    bombs->GreenSprite = BombArt::Bomb(PlayerColor::Green);
    bombs->YellowSprite = BombArt::Bomb(PlayerColor::Yellow);
    bombs->BlueColor = BombArt::SeatColor(PlayerColor::Blue);
    bombs->RedColor = BombArt::SeatColor(PlayerColor::Red);
    bombs->GreenColor = BombArt::SeatColor(PlayerColor::Green);
    bombs->YellowColor = BombArt::SeatColor(PlayerColor::Yellow);
    // Switched on last, when the references above are set, whether or not the place was active
    // before.
    object.SetActive(true);
}

GameObject* BattleTemplates::BuildBombProduct(GameObject* parent) {
    GameObject* root = GameObject::CreateUI("Bomb Product", parent);
    root->GetRectTransform()->Place({0, 0}, {900, 320});
    B::AddImage(root, UiTheme::Panel());
    auto* button = root->AddComponent<Button>();
    button->transition = Selectable::Transition::None;
    root->AddComponent<CanvasGroup>();
    auto* sound = root->AddComponent<AudioSource>();
    sound->clip = Audio::GameSounds::HomeChime();
    sound->playOnAwake = false;
    auto* product = root->AddComponent<Inventory::Bombs::BombProductUI>();
    product->PurchaseEffect = [](GameObject* p) { return Inventory::PurchaseBurst::Build(p); };

    // Created before the bomb picture so that it draws behind it: a circle of 230 round a bomb of
    // 190 leaves a rim of 20.
    B::MakeImage(root, "Stage", UiTheme::Circle(), {-300, 0}, {230, 230}, Color::Rgb(0xeef1f8))->raycastTarget = false;
    Picture(root, "Bomb", BombArt::Bomb(PlayerColor::Red), {-300, 6}, {190, 190});
    Text* title = B::MakeLabel(root, "Title", "Bomb", 54, {125, 92}, {570, 70}, UiTheme::Ink, TextAnchor::MiddleLeft);
    title->raycastTarget = false;
    Text* about = B::MakeLabel(root, "About", "For Battle matches against bots.", 30, {125, 30},
                               {570, 50}, UiTheme::Muted, TextAnchor::MiddleLeft, FontStyle::Regular);
    about->raycastTarget = false;
    about->wrap = false;
    product->About = &about->GetGameObject();
    // Uses the same rectangle as the "About" line, so only one of them may show at a time. The
    // reason starts hidden, and the component holds both in order to swap them.
    Text* reason = B::MakeLabel(root, "Reason", "", 30, {125, 30}, {570, 50}, UiTheme::Red, TextAnchor::MiddleLeft);
    reason->raycastTarget = false;
    reason->wrap = false;
    reason->GetGameObject().SetActive(false);
    product->ReasonText = reason;
    Text* owned = B::MakeLabel(root, "Owned", "You have", 32, {-60, -78}, {200, 60}, UiTheme::Muted,
                               TextAnchor::MiddleLeft, FontStyle::Regular);
    owned->raycastTarget = false;
    product->BombsCountText = B::MakeLabel(root, "Count", "0", 48, {85, -78}, {90, 60}, UiTheme::Ink);
    product->BombsCountText->raycastTarget = false;
    product->PurchaseButtonText =
        UI::WidgetBuilder::MakeButtonFace(root, "Price", {290, -78}, {270, 96}, UiTheme::Orange, UiTheme::Coin());
    return root;
}

Popup* BattleTemplates::BuildShopPopup() {
    Popup* popup = UI::WidgetBuilder::MakePopup("Bomb Shop", "Out of bombs", {1000, 860}, 40);
    GameObject* body = popup->Content ? popup->Content->FindChild("Body") : nullptr;
    // Without a body node the popup is returned with no product and no close button, so callers
    // still get a popup they can pass on.
    if (!body) return popup;
    Text* message = B::MakeLabel(body, "Message", "Buy a bomb now and arm your pieces.", 38, {0, 230}, {860, 70},
                                 UiTheme::Muted, TextAnchor::MiddleCenter, FontStyle::Regular);
    message->raycastTarget = false;
    GameObject* products = B::MakeNode(body, "Products", {0, 20}, {900, 320});
    auto* bombs = popup->GetGameObject().AddComponent<Inventory::Bombs::BombsInventoryUI>();
    bombs->BombProduct = [](GameObject* p) { return BuildBombProduct(p); };
    // The container has the card's own size, 900 by 320, so a change to one needs the other
    // changed too.
    bombs->SpawnContainer = products;
    LudoButton* ok = UI::WidgetBuilder::MakeLudoButton(body, "Close", "CLOSE", {0, -250}, {360, 120}, UiTheme::Muted);
    // The listener keeps a Ref and tests it on each click, so it does not rely on the popup still
    // being there.
    Ref<Popup> ref(popup);
    ok->Clicks.AddListener([ref] {
        if (Popup* p = ref.Get()) p->Close();
    });
    return popup;
}

GameObject* BattleTemplates::BuildExplosion(GameObject* parent) {
    GameObject* root = GameObject::CreateUI("Explosion", parent);
    root->GetRectTransform()->Place({0, 0}, {128, 128});
    // Above the pieces (their canvases sort at 2 and 3).
    auto* canvas = root->AddComponent<Canvas>();
    // Lets the 6 below count against the pieces' own canvases rather than leaving the explosion in
    // its parent's order.
    canvas->overrideSorting = true;
    canvas->sortingOrder = 6;
    auto* effect = root->AddComponent<ExplosionEffect>();
    effect->Scorch = &Picture(root, "Scorch", BombArt::Scorch(), {0, 0}, {96, 96})->GetGameObject();
    effect->Ring = &Picture(root, "Smoke", BombArt::SmokeRing(), {0, 0}, {128, 128})->GetGameObject();
    // The sparks, named "Spark 1" to "Spark 8", all start at the centre; spreading them is left to
    // the effect component.
    for (int i = 0; i < 8; ++i)
        effect->Sparks.emplace_back(&Picture(root, "Spark " + std::to_string(i + 1), BombArt::Spark(), {0, 0}, {24, 24})
                                         ->GetGameObject());
    // Created last so that it draws over the sparks, smoke and scorch, which were added in order
    // from the bottom up.
    effect->Flash = &Picture(root, "Flash", BombArt::Flash(), {0, 0}, {128, 128})->GetGameObject();
    return root;
}

void BattleTemplates::AddToGameScene() {
    // Built whatever the match rules say, because the buttons below are filled in either case and
    // need a shop to point to; only the toast depends on the rules.
    Popup* shop = BuildShopPopup();
    if (GameManager::MatchRules().HasBombs()) {
        // Over the board's lower half, clear of the seats' controls.
        Toast* toast = UI::WidgetBuilder::MakeToast("Bomb Toast", -300, 960, 25);
        toast->GetGameObject().AddComponent<UnlaidBombNotice>()->Message = toast;
    }
    // Players without a place are skipped, and so is a place that already has the component, since
    // filling it again would add a second set of components and pictures.
    for (Player* player : Kestrune::Engine::Runtime::Current().FindObjectsOfType<Player>(true))
        if (GameObject* place = player->BombsButton.Get(); place && !place->GetComponent<Kestrune::BombsButton>())
            FillBombsButton(*place, shop);
}

}  // namespace Kestrune
