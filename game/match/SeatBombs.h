#pragma once
#include <optional>

#include "engine/core/Component.h"

namespace Kestrune {

class Player;

// A seat's bombs button as the seat drives it through its turn. The battle's BombsButton is it.
class SeatBombs : public Engine::Component {
public:
    // Chooses the seat's stock for this match (a resumed pass-and-play seat's bombs left, if
    // any) and whether the button shows.
    virtual void SetUpFor(Player& seat, std::optional<int> restoredBombs) = 0;
    virtual void EnableBombSelect() = 0;
    virtual void DisableBombSelect() = 0;
    virtual void HideBombIconOnPieces() = 0;
    virtual void SetPrepaidArming(bool prepaid) = 0;
    virtual bool HasPrepaidArming() const = 0;
    // The stock's bombs left; none before the stock is chosen.
    virtual std::optional<int> BombsLeft() const = 0;
    // Uses up the stock to `left` bombs (a resumed seat).
    virtual void SetBombsLeft(int left) = 0;
};

}  // namespace Kestrune
