#pragma once

namespace Kestrune::Engine {
class Engine;
}

namespace Kestrune::UI {

// The development gallery with the game's shared widgets: the toolkit gallery gets a tab bar,
// and its second tab shows every widget of this folder, live (`kestrune --scene gallery`, or
// `--scene gallery-widgets` to open on that tab).
class WidgetGalleryPage {
public:
    static constexpr const char* SceneName = "gallery";
    static constexpr const char* WidgetsSceneName = "gallery-widgets";

    // Replaces the toolkit's gallery scene with the tabbed one and adds the widgets scene.
    static void Register(Engine::Engine& engine);
    static void Build(int page);
};

}  // namespace Kestrune::UI
