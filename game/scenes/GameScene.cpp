#include "game/scenes/GameScene.h"

#include <map>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/VectorArt.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DieView.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleTemplates.h"
#include "game/inventory/art/BoardArt.h"
#include "game/match/Board.h"
#include "game/match/BoardSetup.h"
#include "game/match/Dice.h"
#include "game/match/DiceRollController.h"
#include "game/match/GameController.h"
#include "game/match/GameManager.h"
#include "game/match/GamePlay.h"
#include "game/match/MatchPhysics.h"
#include "game/match/Piece.h"
#include "game/match/Player.h"
#include "game/match/PlayerPaths.h"
#include "game/match/Square.h"
#include "game/match/SquarePieceArranger.h"
#include "game/match_ui/Avatar.h"
#include "game/match_ui/AvatarController.h"
#include "game/match_ui/ConfirmExitPopup.h"
#include "game/match_ui/PieceParticleController.h"
#include "game/match_ui/PlayerNameTag.h"
#include "game/match_ui/TimerUI.h"
#include "game/menus/widgets/Popup.h"
#include "game/menus/widgets/WidgetBuilder.h"
#include "game/scenes/MatchArt.h"
#include "game/scenes/MatchDesigns.h"
#include "game/services/ads/AdsManager.h"
#include "game/wallet/TimeSpentDisplay.h"

namespace Kestrune {

using namespace Engine;
using Enums::PlayerColor;
using Enums::PlayerId;

namespace {

GameObject* UiObject(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    GameObject* g = GameObject::CreateUI(name, parent);
    g->GetRectTransform()->Place(position, size);
    return g;
}

Image* AddImage(GameObject* g, SpritePtr sprite, Color color = Color::White(), bool raycast = false) {
    auto* image = g->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    image->raycastTarget = raycast;
    return image;
}

Text* AddText(GameObject* g, const std::string& content, float size, TextAnchor align, Color color = Color::White()) {
    auto* text = g->AddComponent<Text>();
    text->text = content;
    text->fontSize = size;
    text->alignment = align;
    text->color = color;
    text->raycastTarget = false;
    text->wrap = false;
    return text;
}

Button* AddButton(GameObject* g, SpritePtr sprite, Color color = Color::White()) {
    AddImage(g, std::move(sprite), color, true);
    return g->AddComponent<Button>();
}

// The design's board picture drawn again without its stars, once per design.
SpritePtr StarlessPicture(const Scriptables::BoardSettingsScriptable& settings) {
    static std::map<const Scriptables::BoardSettingsScriptable*, SpritePtr> cache;
    SpritePtr& picture = cache[&settings];
    if (!picture) {
        Inventory::BoardGeometry g;
        g.cellSize = settings.CellSize;
        g.frameWidth = settings.FrameWidth;
        g.yards = {settings.BluePositions, settings.RedPositions, settings.GreenPositions, settings.YellowPositions};
        picture = Inventory::BoardArt::Image(*settings.Look, g);
    }
    return picture;
}

SpritePtr MenuIcon() {
    return Sprite::FromCairo(48, 48, [](cairo_t* cr, double w, double) {
        VectorArt::SetColor(cr, Color::White());
        cairo_set_line_width(cr, 6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (double y : {12.0, 24.0, 36.0}) {
            cairo_move_to(cr, 8, y);
            cairo_line_to(cr, w - 8, y);
        }
        cairo_stroke(cr);
    });
}

// Screen place of a seat: One bottom left, Two top left, Three top right, Four bottom right
// (the board turns so that the seats' yards are there).
Vec2 SeatPosition(PlayerId id) {
    switch (id) {
        case PlayerId::One: return {-270, -680};
        case PlayerId::Two: return {-270, 680};
        case PlayerId::Three: return {270, 680};
        case PlayerId::Four: return {270, -680};
    }
    return {};
}

// Inside a seat's panel, along the axis that points away from the board's middle: the avatar
// outside, the die next to it, and a column for the bombs and manual-roll buttons nearest the
// middle. Everything stays inside the panel, so nothing reaches the banner strip below the
// bottom seats.
namespace SeatLayout {
constexpr Vec2 PanelSize{500, 250};
constexpr float AvatarX = 145;
constexpr float DiceX = -25;
constexpr float ColumnX = -170;
constexpr float BombsY = -60;
constexpr float ManualRollY = 60;
constexpr float NameTagY = -100;
constexpr Vec2 NameTagSize{210, 44};
}  // namespace SeatLayout

struct SeatParts {
    Player* player = nullptr;
    Avatar* avatar = nullptr;
};

SeatParts BuildSeat(GameObject* canvas, PlayerId id) {
    const Vec2 at = SeatPosition(id);
    const bool left = at.x < 0;
    const float outward = left ? -1.0f : 1.0f;
    GameObject* seat = UiObject("Player " + std::string(Enums::ToString(id)), canvas, at, SeatLayout::PanelSize);
    AddImage(seat, MatchArt::Panel(Color::Rgb(0x2b3d73, 0.85f), Color::Rgb(0x17224a, 0.85f), 36));

    const Vec2 avatarAt{outward * SeatLayout::AvatarX, 18};
    GameObject* timerObj = UiObject("Timer", seat, avatarAt, {184, 184});
    Image* ring = AddImage(timerObj, MatchArt::TimerRing(PlayerColor::Blue));
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    ring->fillOrigin = 2;
    timerObj->AddComponent<CanvasGroup>();
    auto* timer = timerObj->AddComponent<TimerUI>();
    timer->Duration = GameScene::TimerDuration;
    timer->BlueRing = MatchArt::TimerRing(PlayerColor::Blue);
    timer->RedRing = MatchArt::TimerRing(PlayerColor::Red);
    timer->GreenRing = MatchArt::TimerRing(PlayerColor::Green);
    timer->YellowRing = MatchArt::TimerRing(PlayerColor::Yellow);

    GameObject* avatarObj = UiObject("Avatar", seat, avatarAt, {150, 150});
    auto* avatar = avatarObj->AddComponent<Avatar>();
    GameObject* face = UiObject("Face", avatarObj, {0, 0}, {136, 136});
    avatar->AvatarImage = AddImage(face, nullptr);
    GameObject* eyesOpen = UiObject("Eyes Open", avatarObj, {0, 10}, {60, 20});
    AddImage(eyesOpen, MatchArt::Eyes(true));
    GameObject* eyesClosed = UiObject("Eyes Closed", avatarObj, {0, 10}, {60, 20});
    AddImage(eyesClosed, MatchArt::Eyes(false));
    eyesClosed->SetActive(false);
    avatar->EyeOpen = eyesOpen;
    avatar->EyeClosed = eyesClosed;
    GameObject* frame = UiObject("Frame", avatarObj, {0, 0}, {160, 160});
    avatar->FrameImage = AddImage(frame, MatchArt::AvatarFrame(PlayerColor::Blue));
    avatar->BlueFrame = MatchArt::AvatarFrame(PlayerColor::Blue);
    avatar->RedFrame = MatchArt::AvatarFrame(PlayerColor::Red);
    avatar->GreenFrame = MatchArt::AvatarFrame(PlayerColor::Green);
    avatar->YellowFrame = MatchArt::AvatarFrame(PlayerColor::Yellow);

    GameObject* nameObj =
        UiObject("Name Tag", seat, {outward * SeatLayout::AvatarX, SeatLayout::NameTagY}, SeatLayout::NameTagSize);
    AddText(nameObj, "", 32, TextAnchor::MiddleCenter)->fontStyle = FontStyle::Bold;
    auto* tag = nameObj->AddComponent<PlayerNameTag>();

    GameObject* diceObj = UiObject("Dice", seat, {outward * SeatLayout::DiceX, 0}, {150, 150});
    AddButton(diceObj, MatchArt::Panel(Color::Rgb(0xffffff, 0.18f), Color::Rgb(0xffffff, 0.08f), 30))->transition =
        Selectable::Transition::None;
    GameObject* body = UiObject("Body", diceObj, {0, 0}, {104, 104});
    auto* view = body->AddComponent<DieView>();
    view->raycastTarget = false;
    auto* roll = body->AddComponent<DiceRollController>();
    GameObject* hand = UiObject("Hand", diceObj, {0, 100}, {56, 56});
    AddImage(hand, MatchArt::Hand());
    DOLocalMove(hand->GetTransform(), {0, 112, 0}, 0.4f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
    auto* dice = diceObj->AddComponent<Dice>();
    dice->Id = id;
    dice->DiceMesh = body;
    dice->RollController = roll;
    dice->HandIcon = hand;
    dice->Designs = MatchDesigns::Dices();
    dice->ActiveDesignId = MatchDesigns::ActiveDiceId();

    // Places that the bombs and manual-roll features fill.
    GameObject* bombs =
        UiObject("Bombs Button", seat, {outward * SeatLayout::ColumnX, SeatLayout::BombsY}, {110, 110});
    bombs->SetActive(false);
    GameObject* manual =
        UiObject("Manual Roll Button", seat, {outward * SeatLayout::ColumnX, SeatLayout::ManualRollY}, {90, 90});
    manual->SetActive(false);

    auto* player = seat->AddComponent<Player>();
    player->Id = id;
    player->PlayerDice = dice;
    player->TimerRef = timer;
    player->NameTag = tag;
    player->AvatarRef = avatar;
    player->BombsButton = bombs;
    player->ManualRollButton = manual;
    Ref<Player> ref(player);
    timer->OnTimerEnd.AddListener([ref] {
        if (Player* p = ref.Get()) p->StartAutoMove();
    });
    timerObj->SetActive(false);
    return {player, avatar};
}

void BuildTopBar(GameObject* canvas, GameController* controller) {
    GameObject* bar = UiObject("Top Bar", canvas, {0, 885}, {1080, 150});
    AddImage(bar, MatchArt::Panel(Color::Rgb(0x1b2a55, 0.9f), Color::Rgb(0x101a3a, 0.9f), 0));
    GameObject* clock = UiObject("Match Clock", bar, {0, 0}, {260, 70});
    AddText(clock, "00:00", 54, TextAnchor::MiddleCenter)->fontStyle = FontStyle::Bold;
    clock->AddComponent<TimeSpentDisplay>();

    // The leave dialog, above everything.
    Popup* exit = UI::WidgetBuilder::MakePopup("Confirm Exit", "Leave the match?", {760, 480}, 20);
    auto* exitPopup = exit->GetGameObject().AddComponent<ConfirmExitPopup>();
    GameObject* dialog = exit->Content.Get();
    exitPopup->Message = AddText(UiObject("Message", dialog, {0, 40}, {680, 60}), ConfirmExitPopup::FeeLostText, 34,
                                 TextAnchor::MiddleCenter, Color::Rgb(0x4a5674));
    Ref<ConfirmExitPopup> popupRef(exitPopup);
    GameObject* yes = UiObject("Yes", dialog, {-170, -130}, {280, 110});
    AddButton(yes, MatchArt::Panel(Color::Rgb(0xff6b5b), Color::Rgb(0xd83a2c), 30))->onClick.AddListener([popupRef] {
        if (auto* p = popupRef.Get()) p->OnClickYes();
    });
    AddText(UiObject("Label", yes, {0, 0}, {260, 90}), "Leave", 44, TextAnchor::MiddleCenter)->fontStyle =
        FontStyle::Bold;
    GameObject* no = UiObject("No", dialog, {170, -130}, {280, 110});
    AddButton(no, MatchArt::Panel(Color::Rgb(0x5fd37a), Color::Rgb(0x2ea24e), 30))->onClick.AddListener([popupRef] {
        if (auto* p = popupRef.Get()) p->OnClickNo();
    });
    AddText(UiObject("Label", no, {0, 0}, {260, 90}), "Stay", 44, TextAnchor::MiddleCenter)->fontStyle =
        FontStyle::Bold;

    // The in-match menu: settings and leave.
    GameObject* menu = UiObject("Menu", canvas, {-330, 690}, {320, 230});
    auto* menuCanvas = menu->AddComponent<Canvas>();
    menuCanvas->overrideSorting = true;
    menuCanvas->sortingOrder = 10;
    AddImage(menu, MatchArt::Panel(Color::Rgb(0xffffff), Color::Rgb(0xe6ebf5), 28), Color::White(), true);
    Ref<GameController> ctl(controller);
    Ref<GameObject> menuRef(menu);
    GameObject* settings = UiObject("Settings", menu, {0, 50}, {280, 90});
    AddButton(settings, nullptr, Color(0, 0, 0, 0))->onClick.AddListener([ctl, menuRef] {
        if (auto* c = ctl.Get()) c->LogSettingsClick();
        if (auto* m = menuRef.Get()) m->SetActive(false);
    });
    AddText(UiObject("Label", settings, {0, 0}, {260, 80}), "Settings", 40, TextAnchor::MiddleCenter,
            Color::Rgb(0x1b2a55));
    GameObject* leave = UiObject("Leave", menu, {0, -50}, {280, 90});
    AddButton(leave, nullptr, Color(0, 0, 0, 0))->onClick.AddListener([ctl, menuRef, popupRef] {
        if (auto* c = ctl.Get()) c->LogLeaveGameClick();
        if (auto* m = menuRef.Get()) m->SetActive(false);
        if (auto* p = popupRef.Get()) p->Open();
    });
    AddText(UiObject("Label", leave, {0, 0}, {260, 80}), "Leave", 40, TextAnchor::MiddleCenter,
            Color::Rgb(0xd83a2c));
    menu->SetActive(false);

    GameObject* menuButton = UiObject("Menu Button", bar, {-460, 0}, {110, 110});
    AddButton(menuButton, MatchArt::Panel(Color::Rgb(0x4f7cff), Color::Rgb(0x2f55d4), 28))
        ->onClick.AddListener([menuRef] {
            if (auto* m = menuRef.Get()) m->SetActive(!m->ActiveSelf());
        });
    AddImage(UiObject("Icon", menuButton, {0, 2}, {48, 48}), MenuIcon());
}

}  // namespace

GameObject* GameScene::BuildBurst(GameObject* parent, Color color) {
    GameObject* burst = UiObject("Burst", parent, {0, 0}, {70, 70});
    Image* image = AddImage(burst, MatchArt::Circle(Color::White()), color);
    burst->GetTransform().SetLocalScale({0.3f, 0.3f, 1});
    DOScale(burst->GetTransform(), 2.2f, 0.45f).SetEase(Ease::OutCubic);
    Ref<Image> img(image);
    Tweens::To<float>(
        burst, [img] { return img ? img->color.a : 0.0f; },
        [img](float a) {
            if (auto* i = img.Get()) i->color.a = a;
        },
        0.0f, 0.45f)
        .OnComplete([ref = Ref<GameObject>(burst)] {
            if (auto* g = ref.Get()) GameObject::Destroy(g);
        });
    return burst;
}

GameObject* GameScene::BuildBoard(std::shared_ptr<const Scriptables::BoardSettingsScriptable> settings,
                                  GameObject* parent) {
    GameObject* root = UiObject("Board " + (settings ? settings->Id : std::string()), parent, {0, 0},
                                {BoardSize, BoardSize});
    auto* board = root->AddComponent<Board>();
    board->Settings = settings;
    const float art = settings && settings->ImageSprite ? settings->ImageSprite->Size().x : MatchDesigns::CellSize * 15.6f;
    GameObject* frame = UiObject("Frame", root, {0, 0}, {art, art});
    // A design drawn from its data is shown without stars; each safe cell carries its own star,
    // turned against the board so that it points up for every local colour.
    const bool uprightStars = settings && settings->Look && settings->ImageSprite;
    AddImage(frame, uprightStars ? StarlessPicture(*settings) : settings ? settings->ImageSprite : nullptr);
    board->FrameImage = frame;
    const float upright = -BoardSetup::GetBoardRotation(GameManager::GetPlayerColor());
    GameObject* grid = UiObject("Grid", root, {0, 0}, {BoardSize, BoardSize});
    board->GridParent = grid;
    auto contains = [](const std::vector<int>& list, int n) {
        for (int v : list)
            if (v == n) return true;
        return false;
    };
    const float cell = MatchDesigns::CellSize;
    for (int n = 1; n <= 225; ++n) {
        GameObject* c = UiObject(std::to_string(n), grid, MatchDesigns::CellPosition(n).xy(), {cell, cell});
        if (settings && contains(settings->SafeCells, n)) {
            c->SetTag("Safe");
            if (uprightStars) {
                GameObject* star = UiObject("Star", c, {0, 0}, {cell, cell});
                AddImage(star, Inventory::BoardArt::SafeStar(*settings->Look, n, settings->CellSize));
                star->GetTransform().SetLocalEulerAngles({0, 0, upright});
            }
        }
        auto* square = c->AddComponent<Square>();
        square->CanPlaceABomb = settings && contains(settings->BombCells, n);
        square->CountRadius = CollisionRadius;
        c->AddComponent<SquarePieceArranger>();
        MatchPhysics::AddCellCollider(*c, cell);
    }
    return root;
}

GameObject* GameScene::BuildPiece(GameObject* parent) {
    GameObject* g = UiObject("Piece", parent, {0, 0}, {46, 46});
    g->SetTag("Piece");
    g->SetLayer(MatchPhysics::PieceLayer());
    auto* canvas = g->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = 2;
    // The tap area is larger than the piece's rectangle: fingers are.
    GameObject* wrapper = UiObject("Wrapper", g, {0, 0}, {46, 46});
    GameObject* picture = UiObject("Image", wrapper, {0, 18}, {56, 74});
    AddImage(picture, nullptr);
    AddButton(g, nullptr, Color(0, 0, 0, 0))->transition = Selectable::Transition::None;
    auto* trail = g->AddComponent<PieceParticleController>();
    trail->MoveEffect = [](GameObject* p, Vec3 at, Color color) {
        GameObject* puff = BuildBurst(p, color.WithAlpha(0.6f));
        puff->GetTransform().SetPosition(at);
        puff->GetTransform().SetLocalScale({0.15f, 0.15f, 1});
    };
    // Puffs go beside the piece, under its holder: without a parent they would be on no canvas.
    trail->EffectParent = parent;
    auto* piece = g->AddComponent<Piece>();
    piece->PieceImage = picture;
    piece->WrapperObject = wrapper;
    piece->ParticleController = trail;
    piece->CollisionRadius = CollisionRadius;
    piece->HitEffect = [](GameObject* p) { return BuildBurst(p, Color::Rgb(0xffe066)); };
    piece->EndEffect = [](GameObject* p) { return BuildBurst(p, Color::Rgb(0x7dffb0)); };
    MatchPhysics::AddPieceCollider(*g, PieceColliderRadius);
    BattleTemplates::AddBomb(*g, *piece);
    return g;
}

void GameScene::Register(Kestrune::Engine::Engine& engine) {
    engine.RegisterScene(Name, [] { Build(); });
}

void GameScene::Build() {
    // This match owns its settings and shared flags from here on, whatever the menu chooses next.
    MatchState::Get().Begin(GameManager::Chosen());
    GameObject* canvasObj = GameObject::CreateUI("Canvas", nullptr);
    canvasObj->AddComponent<Canvas>();
    canvasObj->GetRectTransform()->Place({0, 0}, {1080, 1920});
    GameObject* background = UiObject("Background", canvasObj, {0, 0}, {1080, 1920});
    AddImage(background, MatchArt::Background());

    GameObject* boardTransform = UiObject("Board Transform", canvasObj, {0, 0}, {BoardSize, BoardSize});
    GameObject* holders = UiObject("Piece Holders", canvasObj, {0, 0}, {BoardSize, BoardSize});
    std::vector<PieceHolder> pieceHolders;
    for (int c = 0; c < 4; ++c) {
        auto color = static_cast<PlayerColor>(c);
        GameObject* group = UiObject(std::string(Enums::ToString(color)) + " Holders", holders, {0, 0},
                                     {BoardSize, BoardSize});
        PieceHolder h;
        h.PlayerColor = color;
        h.HolderParent = group;
        for (int i = 0; i < 4; ++i) h.Holders.emplace_back(UiObject("Holder " + std::to_string(i + 1), group, {0, 0}, {46, 46}));
        pieceHolders.push_back(std::move(h));
    }

    std::vector<Ref<Avatar>> avatars;
    for (int s = 0; s < 4; ++s) avatars.emplace_back(BuildSeat(canvasObj, static_cast<PlayerId>(s)).avatar);

    GameObject* managers = GameObject::Create("Managers");
    auto* paths = managers->AddComponent<PlayerPaths>();
    paths->PathData = std::make_shared<Scriptables::PlayerPathsScriptable>();
    auto* controller = managers->AddComponent<GameController>();
    // The banner of the match and the interstitial on leaving go through it.
    GameObject::Create("Ads Manager")->AddComponent<Ads::AdsManager>();
    auto* avatarController = managers->AddComponent<AvatarController>();
    for (int i = 0; i < 7; ++i) avatarController->AvatarSprites.push_back(MatchArt::AvatarFace(i));
    avatarController->PlayerAvatar = avatarController->AvatarSprites.front();
    avatarController->Avatars = avatars;
    managers->AddComponent<GamePlay>();

    auto* setup = managers->AddComponent<BoardSetup>();
    setup->BoardTransform = boardTransform;
    setup->PieceTemplate = [](GameObject* parent) { return BuildPiece(parent); };
    setup->PieceHolders = pieceHolders;
    for (const auto& design : MatchDesigns::Boards()) {
        BoardPrefab prefab;
        prefab.Name = "Board " + design->Id;
        prefab.Settings = design;
        prefab.Template = [design](GameObject* parent) { return BuildBoard(design, parent); };
        setup->Boards.push_back(std::move(prefab));
    }
    setup->ActiveBoardId = MatchDesigns::ActiveBoardId();
    setup->PieceDesigns = MatchDesigns::Pieces();
    setup->ActivePieceId = MatchDesigns::ActivePieceId();

    BuildTopBar(canvasObj, controller);
    BattleTemplates::AddToGameScene();
}

}  // namespace Kestrune
