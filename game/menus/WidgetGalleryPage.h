#pragma once
#include "game/navigation/SceneNames.h"

namespace Kestrune::Engine {
class Runtime;
}

namespace Kestrune::UI {

// The development gallery with the game's shared widgets: the toolkit gallery gets a tab bar,
// and its second tab shows every widget of this folder, live (`kestrune --scene gallery`, or
// `--scene gallery-widgets` to open on that tab).
class WidgetGalleryPage {
public:
    static constexpr const char* SceneName = SceneNames::Gallery;
    static constexpr const char* WidgetsSceneName = SceneNames::GalleryWidgets;

    // Replaces the toolkit's gallery scene with the tabbed one and adds the widgets scene.
    static void Register(Engine::Runtime& engine);
    static void Build(int page);
};

}  // namespace Kestrune::UI
