/*
 * Plays a match one step at a time and keeps the whole position in the state itself. Start gives
 * the first turn; Roll then either waits for Move or, when nothing can move, goes straight on to
 * the next turn. A move settles in a fixed order: an enemy bomb on the cell, else a capture, else
 * a plain stop. EndOfMove, CheckNextAction and DecideNextTurn then run as a chain that appends the
 * end or the next turn to the same event list. LastMoved, LastKiller and the seats' tokens carry
 * what that chain needs from the move.
 */
#include "rules/MatchState.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Kestrune::Rules {
namespace {

// A piece's Squares run from 0 in the yard to this value, at which it is finished and moves no
// more.
constexpr int Home = Board::PathLength;

void Expect(bool condition, const char* what) {
    if (!condition) throw std::logic_error(what);
}

MatchEvent Event(MatchEvent::Kind kind, PlayerId seat, int piece = -1) {
    MatchEvent e;
    e.What = kind;
    e.Seat = seat;
    e.Piece = piece;
    return e;
}

}  // namespace

MatchState::MatchState(const MatchSettings& settings, Board board) : Settings(settings), Cells(std::move(board)) {
    Expect(settings.Count >= 2 && settings.Count <= 4, "a match has 2, 3 or 4 seats");
    const BombState bomb = settings.Mode == GameMode::Battle ? BombState::Carried : BombState::None;
    for (int s = 0; s < 4; ++s) {
        const auto id = static_cast<PlayerId>(s);
        // Seats that sit out are left out of the list, so an index into Seats is not a seat id:
        // with two seats, index 1 holds seat Three.
        if (!MatchSettings::SeatPlays(id, settings.Count)) continue;
        SeatState seat;
        seat.Id = id;
        seat.Color = settings.ColorOf(id);
        for (auto& p : seat.Piece) p.Bomb = bomb;
        Seats.push_back(seat);
    }
}

MatchEvents MatchState::Start() {
    MatchEvents out;
    int first = 0;
    // Outside online play the loop does not run and the first listed seat begins, whatever First
    // says.
    for (size_t i = 0; i < Seats.size() && Settings.Type == GameType::Online; ++i)
        if (Seats[i].Id == Settings.First) first = static_cast<int>(i);
    GiveTurn(first, Settings.ForcesFirstSix(), out);
    return out;
}

const SeatState* MatchState::FindSeat(PlayerId id) const {
    for (const auto& s : Seats)
        if (s.Id == id) return &s;
    return nullptr;
}

SeatState& MatchState::SeatOf(PlayerId id) {
    for (auto& s : Seats)
        if (s.Id == id) return s;
    throw std::logic_error("seat " + std::to_string(static_cast<int>(id) + 1) + " does not play this match");
}

const PieceState& MatchState::PieceOf(PieceRef ref) const {
    const SeatState* seat = FindSeat(ref.Seat);
    Expect(seat && ref.Piece >= 0 && ref.Piece < SeatState::Pieces, "no such piece in this match");
    return seat->Piece[static_cast<size_t>(ref.Piece)];
}

// PieceOf does the range checks; the cast only gives back the write access this non-const call
// already has.
PieceState& MatchState::PieceAt(PieceRef ref) { return const_cast<PieceState&>(PieceOf(ref)); }

int MatchState::StepsFor(const PieceState& piece, int token) { return piece.Squares == 0 && token == 6 ? 1 : token; }

int MatchState::CellOf(PlayerId seat, int squares) const {
    const SeatState* s = FindSeat(seat);
    return s ? Cells.CellAt(s->Color, squares) : 0;
}

int MatchState::TargetCell(PlayerId seat, int piece) const {
    const SeatState* s = FindSeat(seat);
    if (!s) return 0;
    const PieceState& p = s->Piece[static_cast<size_t>(piece)];
    // The clamp keeps the answer on the path even for a piece the token could not move, as nothing
    // here checks that it can.
    return Cells.CellAt(s->Color, std::clamp(p.Squares + StepsFor(p, s->Token), 1, Home));
}

std::optional<PieceRef> MatchState::BombOn(int cell) const {
    for (const auto& s : Seats)
        for (int i = 0; i < SeatState::Pieces; ++i) {
            const PieceState& p = s.Piece[static_cast<size_t>(i)];
            // BombCell counts squares along the owner's own path, so it must go through the
            // owner's colour before it can be compared with a board cell.
            if (p.Bomb == BombState::Laid && Cells.CellAt(s.Color, p.BombCell) == cell) return PieceRef{s.Id, i};
        }
    return std::nullopt;
}

std::optional<PieceRef> MatchState::BombSeenOn(int cell) const {
    std::optional<PieceRef> first;
    int order = 0;
    for (const auto& s : Seats)
        for (int i = 0; i < SeatState::Pieces; ++i) {
            const PieceState& p = s.Piece[static_cast<size_t>(i)];
            if (p.Bomb != BombState::Laid || Cells.CellAt(s.Color, p.BombCell) != cell) continue;
            if (!first || p.LaidOrder < order) {
                first = PieceRef{s.Id, i};
                order = p.LaidOrder;
            }
        }
    return first;
}

std::vector<int> MatchState::MovablePieces() const {
    if (Over || Seats.empty()) return {};
    return MovableFor(CurrentSeat().Id, CurrentSeat().Token);
}

std::vector<int> MatchState::MovableFor(PlayerId seat, int token) const {
    std::vector<int> out;
    const SeatState* s = FindSeat(seat);
    if (!s) return out;
    for (int i = 0; i < SeatState::Pieces; ++i) {
        const int k = s->Piece[static_cast<size_t>(i)].Squares;
        if (k >= Home) continue;
        // The yard opens only on a six, and on the path a roll may not overshoot: with 3 squares
        // left, a 3 moves the piece and a 4 does not.
        if (k == 0 ? token == 6 : Home - k >= token) out.push_back(i);
    }
    return out;
}

MatchEvents MatchState::Report(PlayerId seat) {
    MatchEvents out;
    CheckNextAction(seat, out);
    return out;
}

bool MatchState::IsMovable(int piece) const {
    const auto movable = MovablePieces();
    return std::find(movable.begin(), movable.end(), piece) != movable.end();
}

// Clearing AwaitingMove here is what lets the next Roll through, on every path that hands out a
// turn.
void MatchState::GiveTurn(int index, bool forceSix, MatchEvents& out) {
    TurnIndex = index;
    ForcedSixDue = forceSix;
    AwaitingMove = false;
    MatchEvent e = Event(MatchEvent::Kind::Turn, CurrentSeat().Id);
    e.ForcedSix = forceSix;
    out.push_back(e);
}

MatchEvents MatchState::Roll(int face) {
    Expect(!Over, "the match is over");
    Expect(!AwaitingMove, "a piece is to move before the next roll");
    Expect(face >= 1 && face <= 6, "a die face is 1 to 6");
    MatchEvents out;
    SeatState& s = Current();
    // A forced six replaces the drawn face, but the face must still be valid and the die has still
    // been drawn. The token stays on the seat after the move, because DecideNextTurn reads it to
    // see whether a six was rolled.
    s.Token = ForcedSixDue ? 6 : face;
    ForcedSixDue = false;
    MatchEvent roll = Event(MatchEvent::Kind::Roll, s.Id);
    roll.Value = s.Token;
    out.push_back(roll);
    if (!MovablePieces().empty()) {
        AwaitingMove = true;
        return out;
    }
    // An empty roll counts towards the forced six. The count is not reset by a later move, so the
    // empty rolls need not follow one another.
    ++s.SkipTurns;
    out.push_back(Event(MatchEvent::Kind::NothingToMove, s.Id));
    CheckNextAction(s.Id, out);
    return out;
}

// Does not ask whose turn it is. Finished pieces and those whose bomb is laid or gone are passed
// over without an error, while a piece number out of range throws, leaving the pieces handled
// before it armed. No event is returned when no piece qualifies.
MatchEvents MatchState::Arm(PlayerId seat, const std::vector<int>& pieces) {
    MatchEvents out;
    MatchEvent arm = Event(MatchEvent::Kind::Arm, seat);
    SeatState& s = SeatOf(seat);
    for (int i : pieces) {
        Expect(i >= 0 && i < SeatState::Pieces, "no such piece in this match");
        PieceState& p = s.Piece[static_cast<size_t>(i)];
        if (p.Squares >= Home || (p.Bomb != BombState::Carried && p.Bomb != BombState::Armed)) continue;
        p.Bomb = BombState::Armed;
        arm.Pieces.push_back(i);
    }
    if (!arm.Pieces.empty()) out.push_back(arm);
    return out;
}

std::optional<PieceRef> MatchState::CaptureVictimOn(int cell, PlayerId mover) const {
    if (Cells.IsSafe(cell)) return std::nullopt;
    std::optional<PieceRef> victim;
    int enemies = 0;
    for (const auto& s : Seats) {
        if (s.Id == mover) continue;
        for (int i = 0; i < SeatState::Pieces; ++i) {
            const int k = s.Piece[static_cast<size_t>(i)].Squares;
            // Pieces in the yard stand on no cell and cannot be captured.
            if (k < 1 || Cells.CellAt(s.Color, k) != cell) continue;
            victim = PieceRef{s.Id, i};
            ++enemies;
        }
    }
    // A pair, of one colour or of two, is safe.
    return enemies == 1 ? victim : std::nullopt;
}

MatchEvents MatchState::Move(int piece) {
    Expect(!Over, "the match is over");
    Expect(AwaitingMove, "no roll is waiting for a move");
    Expect(IsMovable(piece), "that piece cannot move with this roll");
    MatchEvents out;
    SeatState& s = Current();
    const PieceRef mover{s.Id, piece};
    PieceState& p = s.Piece[static_cast<size_t>(piece)];
    // Cleared only after the checks above, so a refused move leaves the roll waiting and the state
    // unchanged.
    AwaitingMove = false;
    // The seat's other pieces put away the bombs they showed for this move.
    for (int i = 0; i < SeatState::Pieces; ++i)
        if (i != piece && s.Piece[static_cast<size_t>(i)].Bomb == BombState::Armed && s.Piece[static_cast<size_t>(i)].Squares < Home)
            s.Piece[static_cast<size_t>(i)].Bomb = BombState::Carried;
    // A six from the yard gives 0 + 1 = 1, while a 4 from square 10 gives 14.
    const int to = p.Squares + StepsFor(p, s.Token);
    const int cell = Cells.CellAt(s.Color, to);
    MatchEvent move = Event(MatchEvent::Kind::Move, s.Id, piece);
    move.From = p.Squares;
    move.To = to;
    move.Cell = cell;
    out.push_back(move);
    p.Squares = to;

    // The bomb is looked up before any capture, and its branch returns: a piece that blows up
    // takes no enemy standing on the same cell. The seat's own bomb does not go off under its
    // pieces.
    const std::optional<PieceRef> bomb = BombOn(cell);
    if (bomb && bomb->Seat != s.Id) {
        PieceState& laid = PieceAt(*bomb);
        laid.Bomb = BombState::None;
        laid.BombCell = 0;
        MatchEvent e = Event(MatchEvent::Kind::Explode, s.Id, piece);
        e.Other = bomb->Seat;
        e.OtherPiece = bomb->Piece;
        e.Cell = cell;
        out.push_back(e);
        // The piece is in the yard before its own bomb is laid, which is why LayIfArmed is told
        // the cell instead of working it out from the piece.
        p.Squares = 0;
        // A seat with a bombs button lays once the move is over; the others as they stop.
        if (!Settings.LaysFromButton(s.Id)) LayIfArmed(s.Id, piece, cell, out);
        LastMoved = mover;
        EndOfMove(mover, out);
        return out;
    }
    if (const auto victim = CaptureVictimOn(cell, s.Id)) {
        PieceState& v = PieceAt(*victim);
        // EndOfMove runs for the victim's seat below; an armed bomb left on the piece could there
        // be laid on its first square, for a seat that lays from the button.
        if (v.Bomb == BombState::Armed) v.Bomb = BombState::Carried;
        v.Squares = 0;
        MatchEvent e = Event(MatchEvent::Kind::Capture, s.Id, piece);
        e.Other = victim->Seat;
        e.OtherPiece = victim->Piece;
        e.Cell = cell;
        out.push_back(e);
        // DecideNextTurn turns this into another roll for the capturer and clears it again.
        LastKiller = mover;
        if (!Settings.LaysFromButton(s.Id)) LayIfArmed(s.Id, piece, cell, out);
        // The victim's seat reports the move once its piece is back in the yard.
        LastMoved = *victim;
        EndOfMove(*victim, out);
        return out;
    }
    if (!Settings.LaysFromButton(s.Id)) LayIfArmed(s.Id, piece, cell, out);
    LastMoved = mover;
    if (to >= Home) out.push_back(Event(MatchEvent::Kind::Home, s.Id, piece));
    EndOfMove(mover, out);
    return out;
}

void MatchState::LayIfArmed(PlayerId seat, int piece, int cell, MatchEvents& out) {
    SeatState& s = SeatOf(seat);
    PieceState& p = s.Piece[static_cast<size_t>(piece)];
    if (p.Bomb != BombState::Armed) return;
    p.Bomb = BombState::Laid;
    // Stored as squares of the layer's own path, the form BombOn and BombSeenOn turn back into a
    // cell.
    p.BombCell = Cells.SquaresOf(s.Color, cell);
    // Counting up before use makes the first order 1, so 0 can mean that no bomb is laid.
    p.LaidOrder = ++BombsLaid;
    MatchEvent e = Event(MatchEvent::Kind::Lay, seat, piece);
    e.Cell = cell;
    out.push_back(e);
}

// Works on the seat of the piece it is given, which after a capture is the victim's and not the
// mover's.
void MatchState::EndOfMove(PieceRef moved, MatchEvents& out) {
    SeatState& s = SeatOf(moved.Seat);
    PieceState& p = s.Piece[static_cast<size_t>(moved.Piece)];
    // A finished piece puts its bomb away first, so the loop below has only pieces short of home
    // to deal with.
    if (p.Squares >= Home && p.Bomb == BombState::Armed) p.Bomb = BombState::Carried;
    for (int i = 0; i < SeatState::Pieces; ++i) {
        PieceState& q = s.Piece[static_cast<size_t>(i)];
        if (q.Squares >= Home || q.Bomb != BombState::Armed) continue;
        // Without the button, whatever is still armed goes back to being carried. With it, each
        // armed piece lays where it stands, and one in the yard, having no cell, lays on its first
        // square.
        if (!Settings.LaysFromButton(s.Id))
            q.Bomb = BombState::Carried;
        else
            LayIfArmed(s.Id, i, Cells.CellAt(s.Color, std::max(q.Squares, 1)), out);
    }
    CheckNextAction(s.Id, out);
}

void MatchState::CheckNextAction(PlayerId seat, MatchEvents& out) {
    // Once the match is over, a further report adds neither a second end nor a new turn.
    if (Over) return;
    for (const auto& s : Seats) {
        if (!s.IsOutOfPieces()) continue;
        Over = true;
        Winner = s.Id;
        AwaitingMove = false;
        out.push_back(Event(MatchEvent::Kind::End, s.Id));
        return;
    }
    DecideNextTurn(seat, out);
}

void MatchState::DecideNextTurn(PlayerId id, MatchEvents& out) {
    const SeatState& seat = SeatOf(id);
    // After a capture this is the victim's last token, not the capturer's. It does not matter
    // then: the victim's piece stands at 0, so the first test fails and the LastKiller branch
    // returns before the six is considered.
    const int value = seat.Token;
    // LastMoved outlives the turn. A piece brought home by a six earns nothing here at once, since
    // the six has its own rule; if the extra roll is then a 3 that moves nothing, this test passes
    // and the roll owed is given.
    if (LastMoved && !seat.IsOutOfPieces() && LastMoved->Seat == id && value != 6 &&
        PieceOf(*LastMoved).Squares >= Home) {
        // A piece brought home earns another roll.
        LastMoved.reset();
        GiveTurn(TurnIndex, false, out);
        return;
    }
    if (LastKiller && !seat.IsOutOfPieces()) {
        // Reported by the victim's seat; the turn never left the capturer.
        LastKiller.reset();
        GiveTurn(TurnIndex, false, out);
        return;
    }
    // Only one extra turn is given for sixes before the turn passes: after a 6 the seat rolls
    // again, and a second 6 passes the turn on. Rolls earned by a capture or a piece brought home
    // leave the flag as it is.
    if (value == 6 && !ExtraTurnTaken) {
        ExtraTurnTaken = true;
    } else {
        // The index wraps over the seats that play: with three seats, 2 is followed by 0.
        TurnIndex = (TurnIndex + 1) % static_cast<int>(Seats.size());
        ExtraTurnTaken = false;
    }
    // After three empty rolls a seat gets one six, once per match.
    SeatState& next = Current();
    bool forceSix = false;
    // The next seat may be the same one on its extra turn. The third empty roll brings the count
    // to 3 and meets the test.
    if (next.SkipTurns > 2 && !next.ForcedSixTaken) {
        next.ForcedSixTaken = true;
        forceSix = true;
    }
    GiveTurn(TurnIndex, forceSix, out);
}

std::vector<std::pair<PlayerId, int>> MatchState::Scores() const {
    std::vector<std::pair<PlayerId, int>> out;
    for (const auto& s : Seats) out.emplace_back(s.Id, s.Score());
    return out;
}

std::vector<PlayerId> MatchState::Ranking() const {
    auto scores = Scores();
    std::stable_sort(scores.begin(), scores.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<PlayerId> out;
    for (const auto& [id, score] : scores) out.push_back(id);
    return out;
}

}  // namespace Kestrune::Rules
