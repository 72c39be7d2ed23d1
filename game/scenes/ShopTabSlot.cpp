/*
 * Fills the shop tab with a title, four cards in a two by two grid and a note below them. The
 * cards come from a local table that gives each a name, a caption, a picture and a tint, and a
 * card without a picture gets a DieView instead. Nothing here listens for taps or keeps state, so
 * one call on an empty content object is all it takes.
 */
#include "game/scenes/ShopTabSlot.h"

#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "game/battle/BombArt.h"
#include "game/menus/MenuArt.h"
#include "game/menus/widgets/DieView.h"
#include "game/scenes/MatchArt.h"

namespace Kestrune {

using namespace Engine;
using B = UiBuilder;

void ShopTabSlot::Build(GameObject* content) {
    Text* title = B::MakeLabel(content, "Title", "SHOP", 96, {0, 560}, {900, 130}, Color::White());
    title->outlineWidth = 6;
    title->outlineColor = Color(0.08f, 0.06f, 0.2f, 0.5f);
    title->raycastTarget = false;
    struct Shelf {
        const char* name;
        const char* caption;
        SpritePtr picture;
        Color tint;
    };
    // The null picture of the dice is a signal, not a gap: it sends that card to the DieView
    // branch below.
    const Shelf shelves[] = {{"Boards", "Boards", MatchArt::Board(0, 12, {}), UiTheme::Blue},
                             {"Pieces", "Pieces", MatchArt::Piece(0, Enums::PlayerColor::Red), UiTheme::Red},
                             {"Dice", "Dice", nullptr, UiTheme::Green},
                             {"Bombs", "Bombs", BombArt::Bomb(Enums::PlayerColor::Blue), UiTheme::Orange}};
    for (int i = 0; i < 4; ++i) {
        const Shelf& s = shelves[i];
        // The remainder picks the column and i < 2 the row: card 2 goes to (-235, -220), lower
        // left. Cards of 430 by 410 then leave a gap of 40 both ways.
        Vec2 at{i % 2 == 0 ? -235.0f : 235.0f, i < 2 ? 230.0f : -220.0f};
        GameObject* card = B::MakeNode(content, s.name, at, {430, 410});
        B::AddImage(card, UiTheme::Panel(), Color::White(), false);
        // Takes the shelf's colour but its own alpha, so the disc is a faint wash behind the
        // picture.
        B::MakeImage(card, "Plate", UiTheme::Circle(), {0, 40}, {230, 230}, Color(s.tint.r, s.tint.g, s.tint.b, 0.18f))->raycastTarget = false;
        if (s.picture) {
            B::MakeImage(card, "Picture", s.picture, {0, 40}, {170, 170})->raycastTarget = false;
        } else {
            GameObject* die = B::MakeNode(card, "Picture", {0, 40}, {150, 150});
            die->AddComponent<UI::DieView>()->raycastTarget = false;
            die->GetTransform().SetLocalRotation(Quat::Euler({-20, 30, 0}));
        }
        B::MakeLabel(card, "Caption", s.caption, 48, {0, -140}, {380, 70}, UiTheme::Ink)->raycastTarget = false;
    }
    Image* note = B::MakeImage(content, "Note", UiTheme::Pill(), {0, -560}, {860, 100}, Color(0.05f, 0.05f, 0.15f, 0.4f));
    note->raycastTarget = false;
    B::MakeLabel(&note->GetGameObject(), "Label", "New designs are on their way to the shop", 36, {0, 0}, {820, 60}, Color(1, 1, 1, 0.9f),
                 TextAnchor::MiddleCenter, FontStyle::Regular)
        ->raycastTarget = false;
}

}  // namespace Kestrune
