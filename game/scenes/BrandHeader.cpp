/*
 * Builds the brand pieces as nodes under a parent the caller gives. Make places logo and chip from
 * y and logoSize alone; MakeDie adds a glow and a tilted die. Neither keeps any state.
 */
#include "game/scenes/BrandHeader.h"

#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "game/widgets/DieView.h"

namespace Kestrune {

using namespace Engine;
using B = UiBuilder;

void BrandHeader::Make(GameObject* parent, float y, float logoSize, Color chipTint) {
    Text* logo = B::MakeLabel(parent, "Logo", "KESTRUNE", logoSize, {0, y}, {1040, logoSize * 1.25f}, Color::White());
    logo->wrap = false;
    logo->outlineWidth = 8;
    logo->outlineColor = Color(0.08f, 0.06f, 0.2f, 0.55f);
    logo->shadowOffset = {0, -12};
    logo->shadowColor = Color(0, 0, 0, 0.3f);
    // The chip's centre is one logoSize down: with y 300 and logoSize 160 it is at 140, its top 22
    // units under the logo's box.
    Image* chip = B::MakeImage(parent, "Tagline", UiTheme::Pill(), {0, y - logoSize}, {330, 76}, chipTint);
    chip->raycastTarget = false;
    B::MakeLabel(&chip->GetGameObject(), "Label", "LUDO", 40, {0, 0}, {300, 60}, Color(1, 1, 1, 0.92f));
}

GameObject* BrandHeader::MakeDie(GameObject* parent, Vec2 position, float size, float glowAlpha) {
    // The glow is the die's sibling, so moving or turning the returned node leaves the glow where
    // it is.
    B::MakeImage(parent, "Glow", UiTheme::Glow(), position, {size * 2.67f, size * 2.67f}, Color(1, 1, 1, glowAlpha))
        ->raycastTarget = false;
    GameObject* die = B::MakeNode(parent, "Dice", position, {size, size});
    die->AddComponent<UI::DieView>()->raycastTarget = false;
    die->GetTransform().SetLocalRotation(Quat::Euler({-20, 30, 0}));
    return die;
}

}  // namespace Kestrune
