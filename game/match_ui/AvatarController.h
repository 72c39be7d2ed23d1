#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace Kestrune {

class Avatar;

// Gives every seat a different face before the first frame; the player's own face goes to the
// first avatar and to no other.
class AvatarController : public Engine::Component {
public:
    Engine::SpritePtr PlayerAvatar;
    std::vector<Engine::SpritePtr> AvatarSprites;
    std::vector<Engine::Ref<Avatar>> Avatars;

protected:
    void Start() override;
};

}  // namespace Kestrune
