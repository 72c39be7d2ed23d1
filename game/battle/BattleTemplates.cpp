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
#include "game/battle/BombsButton.h"
#include "game/battle/ExplosionEffect.h"
#include "game/battle/PieceBomb.h"
#include "game/match/Piece.h"
#include "game/match/Player.h"
#include "game/menus/widgets/LudoButton.h"
#include "game/menus/widgets/Popup.h"
#include "game/menus/widgets/WidgetBuilder.h"

namespace Kestrune {

using namespace Engine;
using Enums::PlayerColor;
using B = UiBuilder;

namespace {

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
    collider->SetEnabled(false);
    auto* bomb = g->AddComponent<Bomb>();
    bomb->BombPiece = &piece;
    bomb->BombImage = image;
    bomb->BlueSprite = BombArt::Bomb(PlayerColor::Blue);
    bomb->RedSprite = BombArt::Bomb(PlayerColor::Red);
    bomb->GreenSprite = BombArt::Bomb(PlayerColor::Green);
    bomb->YellowSprite = BombArt::Bomb(PlayerColor::Yellow);
    bomb->ExplosionEffect = [](GameObject* parent) { return BuildExplosion(parent); };
    piece.BombRef = bomb;
    auto* holder = pieceObject.AddComponent<PieceBomb>();
    holder->BombRef = bomb;
}

void BattleTemplates::FillBombsButton(GameObject& object, Popup* shop) {
    Image* face = object.AddComponent<Image>();
    face->sprite = BombArt::ButtonFace();
    face->raycastTarget = true;
    auto* button = object.AddComponent<Button>();
    button->transition = Selectable::Transition::None;  // the canvas group does the fading
    button->interactable = false;
    auto* group = object.AddComponent<CanvasGroup>();
    group->alpha = BombsButton::InactiveAlpha;
    auto* sound = object.AddComponent<AudioSource>();
    sound->clip = Audio::GameSounds::Click();
    sound->playOnAwake = false;

    Image* icon = Picture(&object, "Icon", BombArt::Bomb(PlayerColor::Blue), {-4, -4}, {84, 84});
    Picture(&object, "Badge", BombArt::Badge(), {36, 36}, {48, 48});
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
    object.SetActive(true);
}

Popup* BattleTemplates::BuildShopPopup() {
    Popup* popup = UI::WidgetBuilder::MakePopup("Bomb Shop", "Out of bombs", {860, 720}, 40);
    GameObject* body = popup->Content ? popup->Content->FindChild("Body") : nullptr;
    if (!body) return popup;
    Picture(body, "Bomb", BombArt::Bomb(PlayerColor::Red), {0, 120}, {150, 150});
    Text* message = B::MakeLabel(body, "Message",
                                 "Bombs are sold in the Shop of the main menu, 50 coins each.", 38, {0, -30},
                                 {700, 120}, UiTheme::Muted, TextAnchor::MiddleCenter, FontStyle::Regular);
    message->raycastTarget = false;
    LudoButton* ok = UI::WidgetBuilder::MakeLudoButton(body, "OK", "OK", {0, -170}, {320, 120}, UiTheme::Green);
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
    canvas->overrideSorting = true;
    canvas->sortingOrder = 6;
    auto* effect = root->AddComponent<ExplosionEffect>();
    effect->Scorch = &Picture(root, "Scorch", BombArt::Scorch(), {0, 0}, {96, 96})->GetGameObject();
    effect->Ring = &Picture(root, "Smoke", BombArt::SmokeRing(), {0, 0}, {128, 128})->GetGameObject();
    for (int i = 0; i < 8; ++i)
        effect->Sparks.emplace_back(&Picture(root, "Spark " + std::to_string(i + 1), BombArt::Spark(), {0, 0}, {24, 24})
                                         ->GetGameObject());
    effect->Flash = &Picture(root, "Flash", BombArt::Flash(), {0, 0}, {128, 128})->GetGameObject();
    return root;
}

void BattleTemplates::AddToGameScene() {
    Popup* shop = BuildShopPopup();
    for (Player* player : Kestrune::Engine::Runtime::Current().FindObjectsOfType<Player>(true))
        if (GameObject* place = player->BombsButton.Get(); place && !place->GetComponent<Kestrune::BombsButton>())
            FillBombsButton(*place, shop);
}

}  // namespace Kestrune
