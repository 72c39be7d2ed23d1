#include "rules/BotChoice.h"

#include <algorithm>

namespace Kestrune::Rules {
namespace {

// What each thing is worth, in squares of progress.
constexpr double LeaveYard = 25;
constexpr double Finish = 60;
constexpr double HomeColumn = 20;
constexpr double Capture = 40;
constexpr double Blown = 50;
constexpr double SafeCell = 8;
constexpr double Exposed = 30;  // beyond the squares a piece would lose
// Of each hundred choices, those Normal makes at random.
constexpr int NormalCareless = 50;
constexpr int Length = Board::PathLength;

struct View {
    PlayerId Owner;
    int Piece;
    int Squares;
    PlayerColor Color;
};

// Every piece still in play, as a bot sees the board.
std::vector<View> PiecesOf(const MatchState& m) {
    std::vector<View> out;
    for (const auto& s : m.Seats)
        for (int i = 0; i < SeatState::Pieces; ++i)
            if (s.Piece[static_cast<size_t>(i)].Squares < Length)
                out.push_back({s.Id, i, s.Piece[static_cast<size_t>(i)].Squares, s.Color});
    return out;
}

int StandsOn(const MatchState& m, const View& p) {
    return p.Squares == 0 || p.Squares >= Length ? 0 : m.Cells.CellAt(p.Color, p.Squares);
}

bool EnemyBombOn(const MatchState& m, int cell, PlayerId mover) {
    if (cell == 0) return false;
    const auto bomb = m.BombSeenOn(cell);
    return bomb && bomb->Seat != mover;
}

bool PairOn(const MatchState& m, const std::vector<View>& pieces, int cell, PlayerId owner, int self) {
    for (const View& p : pieces)
        if (!(p.Owner == owner && p.Piece == self) && p.Owner == owner && StandsOn(m, p) == cell) return true;
    return false;
}

// The chance that `e` ends its next move on `cell`: a roll of d (1 in 6) or a six and then
// d - 6 (1 in 36); out of the yard a six reaches the first cell, and one more roll goes on.
double ReachChance(const MatchState& m, const View& e, int cell, bool odds) {
    const int k = e.Squares;
    if (k >= Length) return 0;
    auto at = [&](int squares) { return m.Cells.CellAt(e.Color, squares); };
    if (k == 0) {
        if (at(1) == cell) return 1.0 / 6;
        if (!odds) return 0;
        for (int d = 1; d <= 6; ++d)
            if (1 + d <= Length && at(1 + d) == cell) return 1.0 / 36;
        return 0;
    }
    const int reach = odds ? 12 : 6;
    for (int d = 1; d <= reach && k + d <= Length; ++d)
        if (at(k + d) == cell) return d <= 6 ? 1.0 / 6 : 1.0 / 36;
    return 0;
}

double ArrivalChance(const MatchState& m, const std::vector<View>& pieces, int cell, PlayerId owner, bool odds) {
    if (cell == 0) return 0;
    double miss = 1;
    for (const View& e : pieces) {
        if (e.Owner == owner) continue;
        const double p = ReachChance(m, e, cell, odds);
        if (p > 0 && !odds) return 1;
        miss *= 1 - p;
    }
    return 1 - miss;
}

double DangerOf(BotLevel level, const MatchState& m, const std::vector<View>& pieces, int cell, PlayerId owner) {
    if (level == BotLevel::Easy || cell == 0 || m.Cells.IsSafe(cell)) return 0;
    return ArrivalChance(m, pieces, cell, owner, level == BotLevel::Hard);
}

}  // namespace

double BotChoice::Danger(BotLevel level, const MatchState& match, int cell, PlayerId owner) {
    return DangerOf(level, match, PiecesOf(match), cell, owner);
}

double BotChoice::Score(BotLevel level, const MatchState& m, int piece) {
    if (level == BotLevel::Easy) return 0;
    const SeatState& seat = m.CurrentSeat();
    const PieceState& self = seat.Piece[static_cast<size_t>(piece)];
    const std::vector<View> pieces = PiecesOf(m);
    const int k = self.Squares;
    const int to = std::min(k + MatchState::StepsFor(self, seat.Token), Length);
    const View me{seat.Id, piece, k, seat.Color};
    const int from = StandsOn(m, me);
    const int target = m.Cells.CellAt(seat.Color, to);
    const PlayerId owner = seat.Id;
    const bool hard = level == BotLevel::Hard;

    double score = to - k;
    if (k == 0) score += LeaveYard;
    // A tiny lean towards the piece further on breaks ties the way players do.
    score += k * 0.01;

    if (EnemyBombOn(m, target, owner)) return score - Blown - to;

    if (to >= Length) return score + Finish;
    if (to > Length - Board::HomeColumnLength && k <= Length - Board::HomeColumnLength) score += HomeColumn;

    if (!m.Cells.IsSafe(target)) {
        int enemies = 0;
        int victimSquares = 0;
        for (const View& p : pieces)
            if (p.Owner != owner && StandsOn(m, p) == target) {
                ++enemies;
                victimSquares = p.Squares;
            }
        if (enemies == 1) score += Capture + victimSquares;
    }

    const bool pair = PairOn(m, pieces, target, owner, piece);
    if (m.Cells.IsSafe(target) || pair) score += SafeCell;
    // Standing just ahead of an enemy, or leaving one behind.
    if (!pair) score -= DangerOf(level, m, pieces, target, owner) * (Exposed + to);
    if (from && !PairOn(m, pieces, from, owner, piece)) score += DangerOf(level, m, pieces, from, owner) * (Exposed + k);
    // Hard also sees the piece it leaves alone when it breaks a pair.
    if (hard && from && !m.Cells.IsSafe(from))
        for (const View& p : pieces)
            if (!(p.Owner == owner && p.Piece == piece) && p.Owner == owner && StandsOn(m, p) == from) {
                score -= DangerOf(level, m, pieces, from, owner) * (Exposed + p.Squares);
                break;
            }
    return score;
}

int BotChoice::ChooseMove(BotLevel level, const MatchState& m, const std::vector<int>& movable, RandomStream& random) {
    if (movable.empty()) return -1;
    auto atRandom = [&] { return movable[static_cast<size_t>(random.Range(0, static_cast<int>(movable.size())))]; };
    if (level == BotLevel::Easy) return atRandom();
    // Normal plays some of its moves without thinking, as an average player does.
    if (level == BotLevel::Normal && movable.size() > 1 && random.Range(0, 100) < NormalCareless) return atRandom();
    int best = movable.front();
    double bestScore = Score(level, m, best);
    for (size_t i = 1; i < movable.size(); ++i) {
        const double s = Score(level, m, movable[i]);
        if (s > bestScore) {
            best = movable[i];
            bestScore = s;
        }
    }
    return best;
}

bool BotChoice::CanArmOnto(const MatchState& m, int piece) {
    const int cell = m.TargetCell(m.CurrentSeat().Id, piece);
    return m.Cells.AllowsBomb(cell) && !m.BombOn(cell);
}

bool BotChoice::WantsBomb(BotLevel level, const MatchState& m, int piece) {
    if (level == BotLevel::Easy) return false;
    const SeatState& seat = m.CurrentSeat();
    const PieceState& self = seat.Piece[static_cast<size_t>(piece)];
    const int to = std::min(self.Squares + MatchState::StepsFor(self, seat.Token), Length);
    const int target = m.Cells.CellAt(seat.Color, to);
    // A bomb lies for the rest of the match; it is worth laying where enemies are about to come.
    const double arrival = ArrivalChance(m, PiecesOf(m), target, seat.Id, level == BotLevel::Hard);
    if (level == BotLevel::Normal) return arrival > 0;
    // The further on the piece, the fewer chances it has left to lay its bomb.
    return arrival >= 1.0 / 6 - 1e-9 || (arrival > 0 && to > Length / 2);
}

bool BotChoice::ArmsFor(BotLevel level, const MatchState& m, int piece, RandomStream& random) {
    if (!CanArmOnto(m, piece)) return false;
    if (level == BotLevel::Easy)
        return m.Settings.Mode == GameMode::Battle && random.Range(0, 1000) < EasyArmChance;
    return m.Settings.Mode == GameMode::Battle && WantsBomb(level, m, piece);
}

}  // namespace Kestrune::Rules
