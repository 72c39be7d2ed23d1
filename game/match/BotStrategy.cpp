#include "game/match/BotStrategy.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/match/LaidBomb.h"
#include "game/match/Piece.h"

namespace Kestrune {

using Engine::GameObject;
using Enums::BotLevel;

namespace {

// What each thing is worth, in squares of progress.
constexpr double LeaveYard = 25;
constexpr double Finish = 60;
constexpr double HomeColumn = 20;
constexpr double Capture = 40;
constexpr double Blown = 50;
constexpr double SafeCell = 8;
constexpr double Exposed = 30;  // beyond the squares a piece would lose
constexpr int HomeColumnLength = 6;
// Of each hundred choices, those Normal makes at random.
constexpr int NormalCareless = 50;

bool IsSafe(const GameObject* cell) {
    return cell && cell->CompareTag("Safe");
}

const GameObject* StandsOn(const Piece& p) {
    return p.IsAtBase() || p.IsAtEnd() ? nullptr : p.CellAt(p.GetSquaresMoved());
}

// The laid bomb on `cell` that would send a piece of `owner`'s seat home.
bool EnemyBombOn(const GameObject* cell, const Piece& mover) {
    if (!cell) return false;
    GameObject* child = cell->FindChild("Bomb");
    const LaidBomb* bomb = child ? child->GetComponent<LaidBomb>() : nullptr;
    return bomb && bomb->CanExplode(&mover);
}

// Another piece of the same seat already on `cell`: the two make a pair no enemy can take.
bool PairOn(const GameObject* cell, const Piece& mover, const BotStrategy::Board& board) {
    for (const Piece* p : board.Pieces)
        if (p != &mover && p->GetOwner() == mover.GetOwner() && StandsOn(*p) == cell) return true;
    return false;
}

// The chance that piece `e` ends its next move on `cell`: a roll of d (1 in 6) or a six and
// then d - 6 (1 in 36); out of the yard a six reaches the first cell, and one more roll goes on.
double ReachChance(const Piece& e, const GameObject* cell, bool odds) {
    const int k = e.GetSquaresMoved();
    const int length = e.GetPathLength();
    if (e.IsAtEnd()) return 0;
    if (k == 0) {
        if (e.CellAt(1) == cell) return 1.0 / 6;
        if (!odds) return 0;
        for (int d = 1; d <= 6; ++d)
            if (1 + d <= length && e.CellAt(1 + d) == cell) return 1.0 / 36;
        return 0;
    }
    const int reach = odds ? 12 : 6;
    for (int d = 1; d <= reach && k + d <= length; ++d)
        if (e.CellAt(k + d) == cell) return d <= 6 ? 1.0 / 6 : 1.0 / 36;
    return 0;
}

double ArrivalChance(const GameObject* cell, Enums::PlayerId owner, const BotStrategy::Board& board,
                     bool odds) {
    if (!cell) return 0;
    double miss = 1;
    for (const Piece* e : board.Pieces) {
        if (e->GetOwner() == owner) continue;
        const double p = ReachChance(*e, cell, odds);
        if (p > 0 && !odds) return 1;
        miss *= 1 - p;
    }
    return 1 - miss;
}

}  // namespace

double BotStrategy::Danger(BotLevel level, const GameObject* cell, Enums::PlayerId owner,
                           const Board& board) {
    if (level == BotLevel::Easy || !cell || IsSafe(cell)) return 0;
    return ArrivalChance(cell, owner, board, level == BotLevel::Hard);
}

double BotStrategy::Score(BotLevel level, const Piece& piece, const Board& board) {
    if (level == BotLevel::Easy) return 0;
    const int k = piece.GetSquaresMoved();
    const int length = piece.GetPathLength();
    const int steps = piece.GetPendingSteps();
    const int to = std::min(k + steps, length);
    const GameObject* from = StandsOn(piece);
    const GameObject* target = piece.CellAt(to);
    const Enums::PlayerId owner = piece.GetOwner();
    const bool hard = level == BotLevel::Hard;

    double score = to - k;
    if (k == 0) score += LeaveYard;
    // A tiny lean towards the piece further on breaks ties the way players do.
    score += k * 0.01;

    if (EnemyBombOn(target, piece)) return score - Blown - to;

    if (to >= length) return score + Finish;
    if (to > length - HomeColumnLength && k <= length - HomeColumnLength) score += HomeColumn;

    if (!IsSafe(target)) {
        int enemies = 0;
        const Piece* victim = nullptr;
        for (const Piece* p : board.Pieces)
            if (p->GetOwner() != owner && StandsOn(*p) == target) {
                ++enemies;
                victim = p;
            }
        if (enemies == 1) score += Capture + victim->GetSquaresMoved();
    }

    const bool pair = PairOn(target, piece, board);
    if (IsSafe(target) || pair) score += SafeCell;
    // Standing just ahead of an enemy, or leaving one behind.
    if (!pair) score -= Danger(level, target, owner, board) * (Exposed + to);
    if (from && !PairOn(from, piece, board)) score += Danger(level, from, owner, board) * (Exposed + k);
    // Hard also sees the piece it leaves alone when it breaks a pair.
    if (hard && from && !IsSafe(from))
        for (const Piece* p : board.Pieces)
            if (p != &piece && p->GetOwner() == owner && StandsOn(*p) == from) {
                score -= Danger(level, from, owner, board) * (Exposed + p->GetSquaresMoved());
                break;
            }
    return score;
}

Piece* BotStrategy::ChooseMove(BotLevel level, const std::vector<Piece*>& movable, const Board& board,
                               Rules::RandomStream& random) {
    if (movable.empty()) return nullptr;
    auto atRandom = [&] {
        return movable[static_cast<size_t>(random.Range(0, static_cast<int>(movable.size())))];
    };
    if (level == BotLevel::Easy) return atRandom();
    // Normal plays some of its moves without thinking, as an average player does.
    if (level == BotLevel::Normal && movable.size() > 1 && random.Range(0, 100) < NormalCareless)
        return atRandom();
    auto worth = [&](const Piece& p) { return Score(level, p, board); };
    Piece* best = movable.front();
    double bestScore = worth(*best);
    for (size_t i = 1; i < movable.size(); ++i) {
        const double s = worth(*movable[i]);
        if (s > bestScore) {
            best = movable[i];
            bestScore = s;
        }
    }
    return best;
}

bool BotStrategy::WantsBomb(BotLevel level, const Piece& chosen, const Board& board) {
    if (level == BotLevel::Easy) return false;
    const int to = std::min(chosen.GetSquaresMoved() + chosen.GetPendingSteps(), chosen.GetPathLength());
    const GameObject* target = chosen.CellAt(to);
    // A bomb lies for the rest of the match; it is worth laying where enemies are about to come.
    const double arrival = ArrivalChance(target, chosen.GetOwner(), board, level == BotLevel::Hard);
    if (level == BotLevel::Normal) return arrival > 0;
    // The further on the piece, the fewer chances it has left to lay its bomb.
    return arrival >= 1.0 / 6 - 1e-9 || (arrival > 0 && to > chosen.GetPathLength() / 2);
}

}  // namespace Kestrune
