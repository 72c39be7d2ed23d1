#include "game/scenes/MatchSeatBuilder.h"

#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "game/widgets/DieView.h"
#include "engine/ui/UiBuilder.h"
#include "game/match/Dice.h"
#include "game/scenes/SceneAudioBuilder.h"
#include "game/match/DiceRollController.h"
#include "game/match/Player.h"
#include "game/match/ManualRollButton.h"
#include "game/match_ui/Avatar.h"
#include "game/match_ui/PlayerNameTag.h"
#include "game/match_ui/TimerUI.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MatchArt.h"
#include "game/scenes/MatchDesigns.h"

namespace Kestrune {

using namespace Engine;
using UI::DieView;
using B = UiBuilder;
using Enums::PlayerColor;
using Enums::PlayerId;

namespace {

// Inside a seat's panel, along the axis that points away from the board's middle: the avatar
// outside, the die next to it, and a column for the bombs and manual-roll buttons nearest the
// middle. Everything stays inside the panel, so nothing reaches the banner strip below the
// bottom seats.
namespace SeatLayout {
// The x values are multiplied by the outward sign, and the parts are packed tightly. Along the
// outward axis the 184 wide timer ring covers 53 to 237, the 150 wide die pad -100 to 50, and the
// 110 wide bombs place -225 to -115, all within the half width of 250. Check these spans again
// when changing a size or an offset.
constexpr Vec2 PanelSize{500, 250};
constexpr float AvatarX = 145;
constexpr float DiceX = -25;
constexpr float ColumnX = -170;
constexpr float BombsY = -60;
constexpr float ManualRollY = 60;
// The tag covers -122 to -78, between the panel's edge at -125 and the bottom of the timer ring at
// -74.
constexpr float NameTagY = -100;
constexpr Vec2 NameTagSize{210, 44};
}  // namespace SeatLayout

}  // namespace

// Canvas coordinates with the origin in the middle and y up. With panels 500 wide, an x of 270
// leaves 40 between the left and right seats.
Vec2 MatchSeatBuilder::Position(PlayerId id) {
    switch (id) {
        case PlayerId::One: return {-270, -680};
        case PlayerId::Two: return {-270, 680};
        case PlayerId::Three: return {270, 680};
        case PlayerId::Four: return {270, -680};
    }
    // Reached for a value outside the four seats, which is then placed in the middle of the
    // screen.
    return {};
}

namespace {

// The turn timer: a ring in the seat colour around the avatar, hidden until the seat must move.
TimerUI* BuildTimer(GameObject* seat, Vec2 at) {
    GameObject* timerObj = B::MakeNode(seat, "Timer", at, {184, 184});
    Image* ring = B::AddImage(timerObj, MatchArt::TimerRing(PlayerColor::Blue), Color::White(), false);
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    ring->fillOrigin = 2;
    timerObj->AddComponent<CanvasGroup>();
    auto* timer = timerObj->AddComponent<TimerUI>();
    timer->Duration = GameScene::TimerDuration;
    for (int c = 0; c < 4; ++c) timer->Rings[static_cast<size_t>(c)] = MatchArt::TimerRing(static_cast<PlayerColor>(c));
    // The seconds left, on a badge at the ring's upper outer edge, shown after an arming.
    Image* badge = B::MakeImage(timerObj, "Countdown", MatchArt::Circle(Color::Rgb(0xe0506a)), {62, 62}, {64, 64});
    badge->raycastTarget = false;
    Text* seconds = B::MakeLabel(&badge->GetGameObject(), "Seconds", "", 38, {0, 1}, {60, 56}, Color::White(),
                                 TextAnchor::MiddleCenter, FontStyle::Bold);
    seconds->raycastTarget = false;
    seconds->wrap = false;
    badge->GetGameObject().SetActive(false);
    timer->CountdownBadge = &badge->GetGameObject();
    timer->CountdownText = seconds;
    return timer;
}

}  // namespace

// The children are stacked in the order they are made: face, eyes, then the frame, which at 160
// covers the rim of the 136 face. The colour and the face are not known here, so the frame starts
// blue and the face has no sprite.
Avatar* MatchSeatBuilder::BuildAvatar(GameObject* seat, Vec2 at) {
    GameObject* avatarObj = B::MakeNode(seat, "Avatar", at, {150, 150});
    auto* avatar = avatarObj->AddComponent<Avatar>();
    GameObject* face = B::MakeNode(avatarObj, "Face", {0, 0}, {136, 136});
    avatar->AvatarImage = B::AddImage(face, nullptr, Color::White(), false);
    GameObject* eyesOpen = B::MakeNode(avatarObj, "Eyes Open", {0, 10}, {60, 20});
    B::AddImage(eyesOpen, MatchArt::Eyes(true), Color::White(), false);
    GameObject* eyesClosed = B::MakeNode(avatarObj, "Eyes Closed", {0, 10}, {60, 20});
    B::AddImage(eyesClosed, MatchArt::Eyes(false), Color::White(), false);
    // Both pairs of eyes share one spot, so just one may be active at a time; a blink swaps them.
    eyesClosed->SetActive(false);
    avatar->EyeOpen = eyesOpen;
    avatar->EyeClosed = eyesClosed;
    GameObject* frame = B::MakeNode(avatarObj, "Frame", {0, 0}, {160, 160});
    avatar->FrameImage = B::AddImage(frame, MatchArt::AvatarFrame(PlayerColor::Blue), Color::White(), false);
    avatar->BlueFrame = MatchArt::AvatarFrame(PlayerColor::Blue);
    avatar->RedFrame = MatchArt::AvatarFrame(PlayerColor::Red);
    avatar->GreenFrame = MatchArt::AvatarFrame(PlayerColor::Green);
    avatar->YellowFrame = MatchArt::AvatarFrame(PlayerColor::Yellow);
    return avatar;
}

namespace {

// A small die with a play mark: a face of your choice for watching a video.
GameObject* BuildManualRollButton(GameObject* seat, Vec2 at) {
    GameObject* button = B::MakeNode(seat, "Manual Roll Button", at, {110, 110});  // a whole fingertip
    B::AddButton(button, MatchArt::Panel(Color::Rgb(0xffb23f), Color::Rgb(0xf07a1a), 26));
    button->AddComponent<CanvasGroup>();
    GameObject* die = B::MakeNode(button, "Icon", {-4, 4}, {62, 62});
    auto* view = die->AddComponent<DieView>();
    view->raycastTarget = false;
    view->motionTrail = false;
    die->GetTransform().SetLocalRotation(Quat::Euler({-18, 26, 0}));
    // The badge is tinted by the button: green with a play sign while live, grey with a cross not.
    Image* badge = B::MakeImage(button, "Play", MatchArt::Circle(Color::White()), {30, -30}, {40, 40}, Color::Rgb(0x2fbf5b));
    badge->raycastTarget = false;
    Text* mark = B::MakeLabel(&badge->GetGameObject(), "Mark", ManualRollButton::LiveMark, 28, {2, 0}, {36, 36}, Color::White());
    mark->raycastTarget = false;
    auto* manual = button->AddComponent<ManualRollButton>();
    manual->Badge = badge;
    manual->Mark = mark;
    return button;
}

// Centres the tag under the avatar by using the same outward offset. The text stays empty until
// the PlayerNameTag is given a name.
PlayerNameTag* BuildNameTag(GameObject* seat, float outward) {
    GameObject* nameObj =
        B::MakeNode(seat, "Name Tag", {outward * SeatLayout::AvatarX, SeatLayout::NameTagY}, SeatLayout::NameTagSize);
    B::AddLabel(nameObj, "", 32, TextAnchor::MiddleCenter, Color::White(), false)->fontStyle = FontStyle::Bold;
    return nameObj->AddComponent<PlayerNameTag>();
}

// The die on its tap pad, with the bobbing hand that says "your turn".
Dice* BuildDice(GameObject* seat, PlayerId id, float outward) {
    GameObject* diceObj = B::MakeNode(seat, "Dice", {outward * SeatLayout::DiceX, 0}, {150, 150});
    // The pad is larger than the 104 wide die, which widens the tap area, and has no transition,
    // so it doesn't change its look when pressed.
    B::AddButton(diceObj, MatchArt::Panel(Color::Rgb(0xffffff, 0.18f), Color::Rgb(0xffffff, 0.08f), 30))->transition =
        Selectable::Transition::None;
    GameObject* body = B::MakeNode(diceObj, "Body", {0, 0}, {104, 104});
    auto* view = body->AddComponent<DieView>();
    view->raycastTarget = false;
    auto* roll = body->AddComponent<DiceRollController>();
    GameObject* hand = B::MakeNode(diceObj, "Hand", {0, 100}, {56, 56});
    B::AddImage(hand, MatchArt::Hand(), Color::White(), false);
    // Moves between y 100 and 112, 0.4 seconds each way, and -1 repeats it without end; nothing
    // here stops it.
    DOLocalMove(hand->GetTransform(), {0, 112, 0}, 0.4f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
    auto* dice = diceObj->AddComponent<Dice>();
    dice->Id = id;
    // The body carries both the DieView and the DiceRollController, while Dice sits on the pad
    // above it. Rolling can therefore turn the body without turning the pad or the hand.
    dice->DiceMesh = body;
    dice->RollController = roll;
    dice->HandIcon = hand;
    dice->Designs = MatchDesigns::Dices();
    // Read once, when the seat is built; this code does not follow a later change of the active
    // die.
    dice->ActiveDesignId = MatchDesigns::ActiveDiceId();
    SceneAudioBuilder::AddDiceSound(*diceObj);
    return dice;
}

}  // namespace

MatchSeatBuilder::Parts MatchSeatBuilder::Build(GameObject* canvas, PlayerId id) {
    const Vec2 at = Position(id);
    // Seat One at x -270 gets -1: its avatar goes to -145, near the screen's edge, and its button
    // column to 170, near the middle.
    const float outward = at.x < 0 ? -1.0f : 1.0f;
    GameObject* seat = B::MakeNode(canvas, "Player " + std::string(Enums::ToString(id)), at, SeatLayout::PanelSize);
    B::AddImage(seat, MatchArt::Panel(Color::Rgb(0x2b3d73, 0.85f), Color::Rgb(0x17224a, 0.85f), 36), Color::White(), false);

    const Vec2 avatarAt{outward * SeatLayout::AvatarX, 18};
    // Made before the avatar so that it lies behind it; the ring is 184 wide and the frame 160, so
    // 12 show all round.
    TimerUI* timer = BuildTimer(seat, avatarAt);
    Avatar* avatar = BuildAvatar(seat, avatarAt);
    PlayerNameTag* tag = BuildNameTag(seat, outward);
    Dice* dice = BuildDice(seat, id, outward);

    // Places that the bombs and manual-roll features fill.
    GameObject* bombs =
        B::MakeNode(seat, "Bombs Button", {outward * SeatLayout::ColumnX, SeatLayout::BombsY}, {110, 110});
    bombs->SetActive(false);
    // Only the person against bots may choose a face; the seat hides it in pass-and-play.
    GameObject* manual = nullptr;
    // Seats Two to Four keep null here, so users of Player::ManualRollButton must allow for it.
    if (id == PlayerId::One) manual = BuildManualRollButton(seat, {outward * SeatLayout::ColumnX, SeatLayout::ManualRollY});

    auto* player = seat->AddComponent<Player>();
    player->Id = id;
    player->PlayerDice = dice;
    player->TimerRef = timer;
    player->NameTag = tag;
    player->AvatarRef = avatar;
    player->BombsButton = bombs;
    player->ManualRollButton = manual;
    Ref<Player> ref(player);
    // When the time runs out the seat moves by itself. The Ref is checked first, so nothing
    // happens if the player is gone.
    timer->OnTimerEnd.AddListener([ref] {
        if (Player* p = ref.Get()) p->StartAutoMove();
    });
    timer->GetGameObject().SetActive(false);
    return {player, avatar};
}

}  // namespace Kestrune
