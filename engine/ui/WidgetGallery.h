#pragma once
#include <string>

namespace Kestrune::Engine {

class Runtime;

// A development scene that shows every widget of the toolkit on one screen, for review in one
// picture (`kestrune --scene gallery`, or the screenshot script).
class WidgetGallery {
public:
    static constexpr const char* SceneName = "gallery";
    static void Register(Runtime& engine);
    // Builds the gallery into the running engine's scene.
    static void Build();
};

}  // namespace Kestrune::Engine
