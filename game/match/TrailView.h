#pragma once
#include "engine/core/Component.h"
#include "game/common/Enums.h"

namespace Kestrune {

// The trail a piece leaves while it moves, as the piece drives it: its seat's colour, on while
// the piece travels. The match's screen (PieceParticleController) draws it.
class TrailView : public Engine::Component {
public:
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetParticleColor(Enums::PlayerColor color) = 0;
};

}  // namespace Kestrune
