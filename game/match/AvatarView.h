#pragma once
#include "engine/core/Component.h"
#include "game/common/Enums.h"

namespace Kestrune {

// A seat's face as the seat colours it. The match's screen (Avatar) draws it.
class AvatarView : public Engine::Component {
public:
    virtual void SetColor(Enums::PlayerColor color) = 0;
};

}  // namespace Kestrune
