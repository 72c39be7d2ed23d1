#pragma once
#include <functional>
#include <string>

namespace Kestrune::Engine {

class Runtime;
class GameObject;

// A development scene that shows every widget of the toolkit on one screen, for review in one
// picture (`kestrune --scene gallery`, or the screenshot script).
class WidgetGallery {
public:
    static constexpr const char* SceneName = "gallery";
    static void Register(Runtime& engine);
    // Builds the gallery into the running engine's scene. The toolkit draws no game art: a game
    // fills the "Dice & models" card with its own (its dice and design thumbnails).
    static void Build(const std::function<void(GameObject* card)>& fillModels = {});
};

}  // namespace Kestrune::Engine
