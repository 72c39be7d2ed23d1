/*
 * Builds the end-of-match popup as a hidden-state-free tree of nodes and hands the pieces to a
 * GameResultsPopup, which does the work at run time. Build makes the popup shell first, slips the
 * celebration layer behind its panel, then fills the body from top to bottom with rank rows, a
 * note and two buttons. Row and Celebration return what they made so that Build can store it on
 * the results component. Vertical positions all derive from the number of players chosen, so that
 * count must be settled before Build runs.
 */
#include "game/scenes/MatchResultsBuilder.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "game/audio/GameSounds.h"
#include "game/match/GameManager.h"
#include "game/match_ui/Avatar.h"
#include "game/match_ui/GameResultsPopup.h"
#include "game/match_ui/GameStartHandler.h"
#include "game/match_ui/RankUI.h"
#include "game/widgets/LudoButton.h"
#include "game/widgets/ParticleBurst.h"
#include "game/widgets/Popup.h"
#include "game/widgets/WidgetBuilder.h"
#include "game/scenes/MatchArt.h"
#include "game/scenes/MatchSeatBuilder.h"

namespace Kestrune {

using namespace Engine;
using B = UiBuilder;

namespace {

// Height of a row's slot, not of its pill: the pill is 26 shorter (144), which leaves the gap
// between neighbours.
constexpr float RowHeight = 170;
constexpr float RowWidth = 780;
// Indexed by the zero-based rank, so a row index must stay within 0-3.
const Color Medals[4] = {Color::Rgb(0xffc928), Color::Rgb(0xc3cbdc), Color::Rgb(0xd68a4c), Color::Rgb(0x8c96b3)};

// Makes one rank's pill centred at y and puts the RankUI on the pill itself. Name and reward start
// as placeholders, and their labels are stored on the component to be filled later.
RankUI* Row(GameObject* parent, int index, float y) {
    const bool first = index == 0;
    Image* back = B::MakeImage(parent, "Rank " + std::to_string(index + 1), UiTheme::Pill(), {0, y}, {RowWidth, RowHeight - 26},
                               first ? Color::Rgb(0xfff4cc) : Color::Rgb(0xeef1f8));
    back->raycastTarget = false;
    GameObject* row = &back->GetGameObject();
    auto* rank = row->AddComponent<RankUI>();

    Image* medal = B::MakeImage(row, "Medal", UiTheme::Circle(), {-RowWidth / 2 + 70, 0}, {84, 84}, Medals[index]);
    medal->raycastTarget = false;
    Text* number = B::MakeLabel(&medal->GetGameObject(), "Number", std::to_string(index + 1), 46, {0, 0}, {80, 70},
                                index < 3 ? Color::White() : Color::White());
    number->raycastTarget = false;
    number->shadowOffset = {0, -3};

    // No sprite and a clear colour: this is an invisible holder that gives the avatar its place in
    // the row.
    Image* portrait = B::MakeImage(row, "Profile", nullptr, {-RowWidth / 2 + 190, 0}, {120, 120}, Color::Clear());
    portrait->raycastTarget = false;
    rank->ProfileImage = portrait;
    // Builds the same avatar as the seats use, shrunk to suit the row: its 160 frame comes out at
    // about 125 beside the 120 holder.
    rank->AvatarTemplate = [](GameObject* holder) {
        Avatar* avatar = MatchSeatBuilder::BuildAvatar(holder, {0, 0});
        avatar->GetGameObject().GetTransform().SetLocalScale({0.78f, 0.78f, 1});
        return avatar;
    };

    Text* name = B::MakeLabel(row, "Name", "", 40, {-20, 0}, {300, 70}, UiTheme::Ink, TextAnchor::MiddleLeft);
    name->raycastTarget = false;
    name->wrap = false;
    rank->NameText = name;
    // Places the label by its left edge: -390 + 270 = -120, plus half the width gives a centre of
    // 30. It then ends at 180, just short of the coin, which starts at 183.
    name->GetGameObject().GetRectTransform()->Place({-RowWidth / 2 + 270 + 150, 0}, {300, 70});

    B::MakeImage(row, "Coin", UiTheme::Coin(), {RowWidth / 2 - 175, 0}, {64, 64})->raycastTarget = false;
    Text* reward = B::MakeLabel(row, "Reward", "0", 44, {RowWidth / 2 - 80, 0}, {120, 70}, Color::Rgb(0xb06f00),
                                TextAnchor::MiddleLeft);
    reward->raycastTarget = false;
    reward->wrap = false;
    reward->GetGameObject().GetRectTransform()->Place({RowWidth / 2 - 75, 0}, {130, 70});
    rank->RewardText = reward;
    return rank;
}

// Rays of light and confetti bursts behind the panel, for a win.
GameObject* Celebration(GameObject* canvas) {
    GameObject* effect = B::MakeNode(canvas, "Celebration", {0, 0}, {1080, 1920});
    B::MakeImage(effect, "Glow", UiTheme::Glow(), {0, 420}, {1100, 1100}, Color::Rgb(0xffd34d, 0.55f))->raycastTarget = false;
    const Color colours[] = {Color::Rgb(0xffc928), Color::Rgb(0xff5e7a), Color::Rgb(0x4fd1ff), Color::Rgb(0x7dff8a)};
    const Vec2 spots[] = {{-380, 760}, {380, 760}, {-300, -760}, {300, -760}};
    for (int i = 0; i < 4; ++i) {
        GameObject* spot = B::MakeNode(effect, "Confetti " + std::to_string(i), spots[i], {10, 10});
        auto* burst = spot->AddComponent<UI::ParticleBurst>();
        burst->ParticleSprite = UiTheme::Star();
        burst->Tint = colours[i];
        burst->Count = 14;
        burst->Size = 44;
        burst->Distance = 260;
        burst->Lifetime = 1.1f;
        // Staggered intervals of 0.9, 1.05, 1.2 and 1.35 keep the four bursts from repeating in
        // step.
        burst->RepeatEvery = 0.9f + 0.15f * static_cast<float>(i);
    }
    // Starts inactive, so building the popup does not set off the celebration.
    effect->SetActive(false);
    return effect;
}

}  // namespace

GameResultsPopup* MatchResultsBuilder::Build(const std::vector<Ref<Player>>& seats, GameStartHandler* nextMatch) {
    // The panel fits the rows this match shows.
    const int shown = static_cast<int>(GameManager::Chosen().Count);
    // 170 per shown row plus 520 for the rest: four players give 1200, two give 860.
    const Vec2 panel{900, static_cast<float>(shown) * RowHeight + 520};
    Popup* popup = UI::WidgetBuilder::MakePopup("Results", "Match results", panel, SortingOrder);
    // The layer in front of the backdrop but behind the panel, where the confetti falls.
    GameObject* canvas = B::MakeNode(&popup->GetGameObject(), "Results Layer", {0, 0}, {1080, 1920});
    GameObject* celebration = Celebration(canvas);
    // The layer was added after the content and would draw over it; moving the content last puts
    // the panel back in front.
    popup->Content->SetAsLastSibling();
    GameObject* body = popup->Content->FindChild("Body");

    auto* results = popup->GetGameObject().AddComponent<GameResultsPopup>();
    results->CanvasObject = canvas;
    results->TitleText = popup->Content->FindChild("Title")->GetComponent<Text>();
    results->StartHandler = nextMatch;
    results->CelebrateEffect = celebration;
    results->GameWonAudioClip = Audio::GameSounds::WinFanfare();
    results->GameLostAudioClip = Audio::GameSounds::LossJingle();
    auto* jingle = popup->GetGameObject().AddComponent<AudioSource>();
    // Adding the source must not make a sound by itself.
    jingle->playOnAwake = false;
    results->GameResultsAudioSource = jingle;
    results->Players = seats;
    for (int i = 0; i < 7; ++i) results->ProfileSprites.push_back(MatchArt::AvatarFace(i));

    // The upper edge of the rows, measured from the body's centre: 470 for a 1200 panel, so the
    // row centres are 385, 215, 45 and -125.
    const float top = (panel.y - 260) / 2;
    for (int i = 0; i < 4; ++i) results->Ranks.emplace_back(Row(body, i, top - RowHeight / 2 - static_cast<float>(i) * RowHeight));

    const float buttonsY = -top + 80;
    // In the gap between the last row and the buttons.
    Text* note = B::MakeLabel(body, "Free Match", GameResultsPopup::FreeMatchText, 34, {0, buttonsY + 127}, {RowWidth, 60},
                              UiTheme::Muted, TextAnchor::MiddleCenter, FontStyle::Regular);
    note->raycastTarget = false;
    note->wrap = false;
    results->FreeMatchNote = note;
    // The click handlers hold this Ref instead of the raw pointer, so a click after the popup is
    // gone does nothing.
    Ref<GameResultsPopup> ref(results);
    LudoButton* lobby = UI::WidgetBuilder::MakeLudoButton(body, "Lobby", "LOBBY", {-210, buttonsY}, {340, 150}, UiTheme::Blue);
    lobby->Clicks.AddListener([ref] {
        if (GameResultsPopup* r = ref.Get()) r->OnLobbyButtonClicked();
    });
    LudoButton* next = UI::WidgetBuilder::MakeLudoButton(body, "Next Match", "NEXT MATCH", {180, buttonsY}, {420, 150}, UiTheme::Green);
    if (Text* label = next->GetGameObject().FindChild("Label")->GetComponent<Text>()) {
        label->fontSize = 50;
        label->wrap = false;
    }
    next->Clicks.AddListener([ref] {
        if (GameResultsPopup* r = ref.Get()) r->OnNextGameButtonClicked();
    });
    return results;
}

}  // namespace Kestrune
