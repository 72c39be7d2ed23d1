/*
 * Builds and plays a short burst of stars around a bought entry. Build makes the object tree and
 * hands the component references to the glow and the stars; Start then sets them tweening and
 * books the root's removal. The tween times are fractions of Lifetime and end no later than that
 * removal.
 */
#include "game/inventory/PurchaseBurst.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "engine/ui/UiTweens.h"

namespace Kestrune::Inventory {

using namespace Engine;

GameObject* PurchaseBurst::Build(GameObject* parent) {
    GameObject* root = UiBuilder::MakeNode(parent, "Purchase Effect", {0, 0}, {60, 60});
    // Above the entries and their neighbours.
    auto* canvas = root->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = 30;
    auto* burst = root->AddComponent<PurchaseBurst>();
    Image* glow = UiBuilder::MakeImage(root, "Glow", UiTheme::Glow(), {0, 0}, {360, 360}, Color::Rgb(0xfff1a8, 0.9f));
    // Keeps the glow, far larger than the 60-unit root, from catching clicks meant for the entries
    // under it.
    glow->raycastTarget = false;
    burst->Glow = &glow->GetGameObject();
    for (int i = 0; i < 10; ++i) {
        const Color c = i % 2 ? UiTheme::Yellow : Color::White();
        Image* star = UiBuilder::MakeImage(root, "Star " + std::to_string(i + 1), UiTheme::Star(), {0, 0}, {56, 56}, c);
        star->raycastTarget = false;
        burst->Stars.emplace_back(&star->GetGameObject());
    }
    return root;
}

void PurchaseBurst::Start() {
    if (GameObject* glow = Glow.Get()) {
        glow->GetTransform().SetLocalScale({0.3f, 0.3f, 1});
        DOScale(glow->GetTransform(), 1.2f, Lifetime * 0.5f).SetEase(Ease::OutBack);
        if (auto* image = glow->GetComponent<Image>()) DOFade(*image, 0, Lifetime * 0.5f).SetDelay(Lifetime * 0.4f);
    }
    const size_t n = Stars.size();
    for (size_t i = 0; i < n; ++i) {
        GameObject* star = Stars[i].Get();
        if (!star) continue;
        // Spreads the stars evenly round a circle: with ten of them the step is 36 degrees, and
        // the 0.2 radian offset tilts the ring off the axes.
        const float a = static_cast<float>(i) * (2 * std::numbers::pi_v<float>) / static_cast<float>(n) + 0.2f;
        // Even stars travel 190 units and odd ones 142.5, which gives the burst two rings.
        const float r = Reach * (i % 2 ? 0.75f : 1.0f);
        star->GetTransform().SetLocalScale({0.4f, 0.4f, 1});
        DOLocalMove(star->GetTransform(), {std::cos(a) * r, std::sin(a) * r, 0}, Lifetime * 0.8f).SetEase(Ease::OutCubic);
        DOScale(star->GetTransform(), 1.0f, Lifetime * 0.4f).SetEase(Ease::OutBack);
        DOLocalRotate(star->GetTransform(), {0, 0, 160}, Lifetime);
        // The fade ends at 95% of Lifetime, just before the object goes.
        if (auto* image = star->GetComponent<Image>()) DOFade(*image, 0, Lifetime * 0.45f).SetDelay(Lifetime * 0.5f);
    }
    GameObject::Destroy(&GetGameObject(), Lifetime);
}

}  // namespace Kestrune::Inventory
