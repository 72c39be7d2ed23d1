#include "game/scenes/PlaceholderScene.h"

#include "engine/core/Runtime.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"

namespace Kestrune {

using Engine::UiBuilder;
using Engine::UiTheme;

void PlaceholderScene::Register(Engine::Runtime& engine, const std::string& name) {
    // The name is captured by value, because the builder runs later, when the caller's string may
    // no longer exist.
    engine.RegisterScene(name, [name] { Build(name); });
}

void PlaceholderScene::Build(const std::string& name) {
    Engine::GameObject* canvas = UiBuilder::MakeCanvas("Canvas");
    UiBuilder::MakeFill(canvas, "Background", UiTheme::Background(), Engine::Color::White());
    Engine::Image* card = UiBuilder::MakeImage(canvas, "Card", UiTheme::Panel(), {0, 0}, {860, 420});
    // The labels hang on the card, so their positions count from its centre.
    Engine::GameObject* c = &card->GetGameObject();
    UiBuilder::MakeLabel(c, "Scene Name", name, 76, {0, 50}, {760, 110}, UiTheme::Ink);
    UiBuilder::MakeLabel(c, "Note", "This screen is still being built.", 36, {0, -50}, {760, 60}, UiTheme::Muted,
                         Engine::TextAnchor::MiddleCenter, Engine::FontStyle::Regular);
}

}  // namespace Kestrune
