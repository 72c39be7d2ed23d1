#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Kestrune {

class Piece;
class SquarePieceArranger;

// One cell of the board. Re-counts the pieces resting on it whenever one arrives or leaves, and
// lays them out in its corners when they share it.
class Square : public Engine::Component {
public:
    static constexpr int MaxCount = 10;

    bool CanPlaceABomb = false;
    // Radius of the count around the cell's centre, in world units (a scene value).
    float CountRadius = 0.1f;

    // The number a cell of the board is named by; 0 for none or another object.
    static int NumberOf(const Engine::GameObject* cell);

    bool HasABomb() const;
    bool CanPlaceBomb() const { return CanPlaceABomb && !HasABomb(); }
    // The pieces found at the last count.
    std::vector<Piece*> GetCountedPieces() const;

    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerExit2D(Engine::Collider2D& other) override;
    // Counts again and lays out with `piece` as the one that came or went.
    void CountAndLayOut(Piece& piece);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<Engine::Ref<Engine::GameObject>> m_Colliders;
    Engine::Ref<SquarePieceArranger> m_SquarePieceArranger;
};

}  // namespace Kestrune
