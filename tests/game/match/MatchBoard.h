#pragma once
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/ui/Button.h"
#include "game/match/Dice.h"
#include "game/match/GamePlay.h"
#include "game/match/Piece.h"
#include "game/match/Player.h"

namespace Kestrune::TestSupport {

// Helpers over a real Game scene, for any runner (a match fixture's or a backend fixture's).
class MatchBoard {
public:
    Engine::HeadlessRunner* Runner = nullptr;

    Engine::Runtime& Eng() { return Runner->GetEngine(); }
    Player* Seat(Enums::PlayerId id) {
        for (Player* p : Eng().FindObjectsOfType<Player>(true))
            if (p->Id == id) return p;
        return nullptr;
    }
    Piece* PieceOf(Enums::PlayerId id, int index) {
        for (Piece* p : Eng().FindObjectsOfType<Piece>(true))
            if (p->GetOwner() == id && p->Id() == index) return p;
        return nullptr;
    }
    // Places pieces and lets the cells count them.
    void Place(Enums::PlayerId id, int index, int squares) {
        PieceOf(id, index)->PlaceAt(squares);
        Runner->Step();
    }
    // The seat's person taps the die, which lands on `value`; returns after the roll.
    void Roll(Enums::PlayerId id, int value) {
        Dice* dice = Seat(id)->PlayerDice.Get();
        dice->PreConfigureRollIdx(value - 1);
        dice->GetComponent<Engine::Button>()->Press();
        Runner->RunFor(0.8);
    }
    void Tap(Piece* piece) { piece->GetComponent<Engine::Button>()->Press(); }
    // Runs until no piece moves or flies home (and the cells have settled).
    void Settle(double maxSeconds = 30) {
        Runner->RunUntil(
            [this] {
                if (GamePlay::WaitForBackOff()) return false;
                for (Piece* p : Eng().FindObjectsOfType<Piece>())
                    if (p->IsMoving()) return false;
                return true;
            },
            maxSeconds);
        Runner->RunFor(0.6);
    }
    std::vector<Piece*> Enabled(Enums::PlayerId id) {
        std::vector<Piece*> out;
        for (Piece* p : Seat(id)->GetPieces())
            if (p->IsEnabled()) out.push_back(p);
        return out;
    }
};

}  // namespace Kestrune::TestSupport
