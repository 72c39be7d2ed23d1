#pragma once
#include "engine/core/Component.h"
#include "game/common/Enums.h"

namespace Kestrune {

class Piece;

// A bomb of Battle as the pieces meet it: coloured like its seat, and set off by an enemy piece
// that lands on it. The battle's Bomb is it.
class LaidBomb : public Engine::Component {
public:
    virtual void SetColor(Enums::PlayerColor color) = 0;
    virtual bool CanExplode(const Piece* otherPiece) const = 0;
    virtual void Trigger(Piece& other) = 0;
};

}  // namespace Kestrune
