#pragma once
#include "engine/core/Component.h"
#include "game/common/Enums.h"

namespace Kestrune {

// A seat's face as the seat colours it. The match's screen (Avatar) draws it.
class AvatarView : public Engine::Component {
public:
    virtual void SetColor(Enums::PlayerColor color) = 0;
    // Which of the match's faces it shows (-1 before one is given); a resumed match gives the
    // same one back.
    virtual int FaceNumber() const = 0;
    virtual void SetFaceNumber(int number) = 0;
};

}  // namespace Kestrune
