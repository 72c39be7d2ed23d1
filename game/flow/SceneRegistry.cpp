/*
 * Hands one engine to the Register function of each scene in turn, so that scenes can later be
 * loaded by name.
 */
#include "game/flow/SceneRegistry.h"

#include "engine/core/Runtime.h"
#include "engine/ui/WidgetGallery.h"
#include "game/menus/WidgetGalleryPage.h"
#include "game/scenes/DemoScene.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LoadingSceneBuilder.h"
#include "game/scenes/LoginSceneBuilder.h"
#include "game/scenes/OnlineScene.h"
#include "game/scenes/SplashSceneBuilder.h"
#include "game/scenes/StartScene.h"

namespace Kestrune {

void RegisterGameScenes(Engine::Runtime& engine) {
    Engine::WidgetGallery::Register(engine);
    // Keep this after the toolkit gallery's own registration, since it presents that same gallery
    // with a tab added.
    UI::WidgetGalleryPage::Register(engine);  // the toolkit gallery with a tab of the game's widgets
    GameScene::Register(engine);
    LoadingSceneBuilder::Register(engine);
    SplashSceneBuilder::Register(engine);
    LoginSceneBuilder::Register(engine);
    StartScene::Register(engine);
    OnlineScene::Register(engine);
    // Registered in every run, not only when the switch asks for it.
    DemoScene::Register(engine);  // development: kestrune --scene demo
}

}  // namespace Kestrune
