#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Kestrune {

class Avatar;

// One row of the results: the seat's portrait, its name and its reward.
class RankUI : public Engine::Component {
public:
    Engine::Ref<Engine::Text> NameText;
    Engine::Ref<Engine::Image> ProfileImage;
    Engine::Ref<Engine::Text> RewardText;
    // Builds an empty portrait under a parent (the scene's avatar template).
    std::function<Avatar*(Engine::GameObject* parent)> AvatarTemplate;

    void SetNameText(const std::string& text);
    void SetRewardText(const std::string& text);
    // Puts a copy of the seat's portrait (its face and frame) into ProfileImage.
    void SetAvatar(const Avatar* avatar);
};

}  // namespace Kestrune
