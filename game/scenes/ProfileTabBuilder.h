#pragma once
#include <string>

#include "engine/render/Sprite.h"

namespace Kestrune::Engine {
class GameObject;
class Text;
}  // namespace Kestrune::Engine

namespace Kestrune::UI {
class ProfileUI;
}

namespace Kestrune {

// The profile tab: the player's card (avatar, name with its editor) and the list of statistics.
class ProfileTabBuilder {
public:
    static UI::ProfileUI* Build(Engine::GameObject* content);
    // One line of the statistics list: an icon, a caption and the figure (returned). More
    // figures are added by calling it again on the same list.
    static Engine::Text* AddStatRow(Engine::GameObject* list, const std::string& name, const std::string& caption,
                                    Engine::SpritePtr icon, Engine::Color tint);
};

}  // namespace Kestrune
