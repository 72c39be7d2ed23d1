#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Kestrune {

class LaidBomb;

// The bomb a piece carries in Battle, as the match drives it: shown when armed, laid on a cell,
// laid again on resume, spent. The battle's PieceBomb is it.
class CarriedBomb : public Engine::Component {
public:
    // It still has its bomb to lay.
    virtual bool IsAvailable() const = 0;
    // Armed: shown on the piece, laid when the piece lands.
    virtual bool IsCarrying() const = 0;
    // The cell (squares from the start) its laid bomb lies on; 0 when none lies.
    virtual int LaidCell() const = 0;
    // The bomb it laid, while that bomb still lies on the board.
    virtual LaidBomb* LaidOnBoard() const = 0;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Place(Engine::Transform& parent) = 0;
    virtual void LieAgain(Engine::Transform& cell, int squares) = 0;
    virtual void Spend() = 0;
};

}  // namespace Kestrune
