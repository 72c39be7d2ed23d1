/*
 * Arms a seat's bombs: the rules core decides and records which pieces are armed, then the scene's
 * bombs are shown, and listeners hear of it last.
 */
#include "game/match/BombArming.h"

#include "game/match/CarriedBomb.h"
#include "game/match/GameManager.h"
#include "game/match/Piece.h"
#include "game/match/Player.h"
#include "game/match/BotStrategy.h"

namespace Kestrune {

void BombArming::Arm(Player& seat, const std::vector<Piece*>& pieces) {
    std::vector<int> ids;
    for (const Piece* piece : pieces)
        if (piece && piece->PieceBombRef()) ids.push_back(piece->Id());
    std::vector<int> armed;
    for (const Rules::MatchEvent& e : MatchState::Get().Core().Arm(static_cast<Rules::PlayerId>(seat.Id), ids))
        armed = e.Pieces;
    // Shown before OnArmed is raised, so listeners find the bombs already visible. Null pieces and
    // spent bombs are passed over.
    for (Piece* piece : pieces)
        if (CarriedBomb* holder = piece ? piece->PieceBombRef() : nullptr; holder && holder->IsAvailable()) holder->Show();
    if (!armed.empty()) OnArmed.Raise(seat, armed);
}

bool BombArming::CanArmOnto(const Piece& chosen) { return BotStrategy::CanArmOnto(chosen); }

void BombArming::BotEnableBomb(Player& seat) {
    if (!GameManager::MatchRules().HasBombs()) return;
    // Drawn only after the bombs check, so a match without bombs takes nothing from the bots'
    // stream.
    if (MatchState::Get().Bots.Range(0, 1000) >= BotChance) return;
    Arm(seat, seat.GetPieces());
}

void BombArming::BotArm(Player& seat) {
    if (GameManager::MatchRules().HasBombs()) Arm(seat, seat.GetPieces());
}

}  // namespace Kestrune
