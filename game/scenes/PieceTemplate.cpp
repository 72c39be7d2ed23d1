/*
 * Assembles a board piece from nodes and components, and makes the short bursts shown around it.
 * Build creates the visuals and effects first, then adds Piece and hands it those parts, and
 * finally attaches the collider and the bomb. The effect functions capture nothing; each is given
 * the parent to draw under when it is called.
 */
#include "game/scenes/PieceTemplate.h"

#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuilder.h"
#include "game/battle/BattleTemplates.h"
#include "game/match/MatchPhysics.h"
#include "game/match/Piece.h"
#include "game/match_ui/PieceParticleController.h"
#include "game/match_ui/SmokeEffect.h"
#include "engine/ui/UiTheme.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MatchArt.h"

namespace Kestrune {

using namespace Engine;
using B = UiBuilder;

// Grows from 0.3 to 2.2 of its 70 size, so from 21 to 154 across, while fading from the given
// colour's alpha to 0. Both tweens last 0.45, and the end of the fade destroys the node, so a
// caller must not count on the returned object for longer.
GameObject* PieceTemplate::Burst(GameObject* parent, Color color) {
    GameObject* burst = B::MakeNode(parent, "Burst", {0, 0}, {70, 70});
    Image* image = B::AddImage(burst, MatchArt::Circle(Color::White()), color, false);
    burst->GetTransform().SetLocalScale({0.3f, 0.3f, 1});
    DOScale(burst->GetTransform(), 2.2f, 0.45f).SetEase(Ease::OutCubic);
    // The tween outlives this call, so it reads and writes the image through a checked reference.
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

GameObject* PieceTemplate::Build(GameObject* parent) {
    GameObject* g = B::MakeNode(parent, "Piece", {0, 0}, {46, 46});
    g->SetTag("Piece");
    g->SetLayer(MatchPhysics::PieceLayer());
    auto* canvas = g->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = 2;
    // The tap area is larger than the piece's rectangle: fingers are.
    GameObject* hit = B::MakeNode(g, "Hit Area", {0, 0}, {46, 46});
    B::AddImage(hit, nullptr, Color(0, 0, 0, 0), false);
    // Holds the picture apart from the root, so the drawing can be moved without moving the tap
    // area.
    GameObject* wrapper = B::MakeNode(g, "Wrapper", {0, 0}, {46, 46});
    GameObject* picture = B::MakeNode(wrapper, "Image", {0, 18}, {56, 74});
    B::AddImage(picture, nullptr, Color::White(), false);
    B::AddButton(g, nullptr, Color(0, 0, 0, 0))->transition = Selectable::Transition::None;
    auto* trail = g->AddComponent<PieceParticleController>();
    // Burst starts at the parent's centre, so the puff is then moved to the given point.
    trail->MoveEffect = [](GameObject* p, Vec3 at, Color color) {
        GameObject* puff = Burst(p, color.WithAlpha(0.6f));
        puff->GetTransform().SetPosition(at);
        puff->GetTransform().SetLocalScale({0.15f, 0.15f, 1});
    };
    // Puffs go beside the piece, under its holder: without a parent they would be on no canvas.
    trail->EffectParent = parent;
    auto* smoke = g->AddComponent<SmokeEffect>();
    smoke->PuffSprite = UiTheme::Glow();
    smoke->PuffParent = parent;
    trail->SmokeEffect = smoke;
    auto* piece = g->AddComponent<Piece>();
    piece->PieceImage = picture;
    piece->WrapperObject = wrapper;
    piece->HitArea = hit;
    piece->ParticleController = trail;
    // Differs from EndEffect only in colour; both return the burst, unlike MoveEffect.
    piece->HitEffect = [](GameObject* p) { return Burst(p, Color::Rgb(0xffe066)); };
    piece->EndEffect = [](GameObject* p) { return Burst(p, Color::Rgb(0x7dffb0)); };
    MatchPhysics::AddPieceCollider(*g, GameScene::PieceColliderRadius);
    // Comes last because it needs the finished Piece as well as its object.
    BattleTemplates::AddBomb(*g, *piece);
    return g;
}

}  // namespace Kestrune
