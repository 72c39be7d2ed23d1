#pragma once
#include "engine/core/Component.h"
#include "game/common/Enums.h"

namespace Kestrune {

// A seat's turn timer as the seat drives it: coloured like the seat, shown while the seat may
// move, and how long it runs. The match's screen (TimerUI) draws it.
class TimerView : public Engine::Component {
public:
    virtual float GetDuration() const = 0;
    virtual void SetColor(Enums::PlayerColor color) = 0;
};

}  // namespace Kestrune
