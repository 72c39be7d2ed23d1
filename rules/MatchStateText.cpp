/*
 * Turns a match between two turns into JSON and back. Write stores seats by id and leaves out what
 * the next turn does not need. Read works from the settings outward: they build a fresh match
 * whose seats fix the order and number expected in the list, and then pieces, turn, flags and
 * counters are filled in and checked against one another. A value that fails a check ends the
 * reading with a MatchStateError, so a half-filled match is not returned.
 */
#include "rules/MatchStateText.h"

#include <algorithm>
#include <string>

namespace Kestrune::Rules {
namespace {

using json = nlohmann::json;
using ordered = nlohmann::ordered_json;

// Writing indexes this list by the BombState value and reading searches it in the same order, so
// it must keep the order of the enum.
constexpr const char* BombNames[] = {"None", "Carried", "Armed", "Laid"};

[[noreturn]] void Fail(const std::string& why) { throw MatchStateError("match state: " + why); }

const json& Field(const json& j, const char* key) {
    if (!j.is_object() || !j.contains(key)) Fail(std::string("\"") + key + "\" is missing");
    return j.at(key);
}

int IntIn(const json& j, const char* key, int lo, int hi) {
    const json& v = Field(j, key);
    if (!v.is_number_integer()) Fail(std::string("\"") + key + "\" is not a whole number");
    // Read as 64 bits and compared before narrowing: 4294967297 cast straight to a 32-bit int
    // would pass as 1.
    const auto n = v.get<int64_t>();
    if (n < lo || n > hi)
        Fail(std::string("\"") + key + "\" is " + std::to_string(n) + ", not " + std::to_string(lo) + " to " +
             std::to_string(hi));
    return static_cast<int>(n);
}

bool Flag(const json& j, const char* key) {
    const json& v = Field(j, key);
    if (!v.is_boolean()) Fail(std::string("\"") + key + "\" is not true or false");
    return v.get<bool>();
}

BombState BombOf(const json& j) {
    const json& v = Field(j, "Bomb");
    // A value that is not a string matches no name and falls through to the same error.
    for (int b = 0; b < 4; ++b)
        if (v.is_string() && v.get<std::string>() == BombNames[b]) return static_cast<BombState>(b);
    Fail("a piece's \"Bomb\" is not None, Carried, Armed or Laid");
}

ordered WriteSettings(const MatchSettings& s) {
    // No bot on seat One is written as -1, since 0 is itself a level. First and SeatBots are not
    // written and come back as their defaults.
    return {{"Mode", static_cast<int>(s.Mode)},   {"Type", static_cast<int>(s.Type)},
            {"Color", static_cast<int>(s.Color)}, {"Count", s.Count},
            {"Bots", static_cast<int>(s.Bots)},   {"SeatOneBot", s.SeatOneBot ? static_cast<int>(*s.SeatOneBot) : -1}};
}

MatchSettings ReadSettings(const json& j) {
    MatchSettings s;
    s.Mode = static_cast<GameMode>(IntIn(j, "Mode", 0, 1));
    s.Type = static_cast<GameType>(IntIn(j, "Type", 0, 1));
    s.Color = static_cast<PlayerColor>(IntIn(j, "Color", 0, 3));
    s.Count = IntIn(j, "Count", 2, 4);
    s.Bots = static_cast<BotLevel>(IntIn(j, "Bots", 0, 2));
    if (const int one = IntIn(j, "SeatOneBot", -1, 2); one >= 0) s.SeatOneBot = static_cast<BotLevel>(one);
    return s;
}

void ReadPiece(const json& j, const std::string& who, PieceState& p) {
    p.Squares = IntIn(j, "Squares", 0, Board::PathLength);
    p.Bomb = BombOf(j);
    p.BombCell = IntIn(j, "BombCell", 0, Board::PathLength - 1);
    // A piece has one bomb and does not get another after laying it, so four seats can lay at most
    // four times Pieces, 16 in all.
    p.LaidOrder = IntIn(j, "LaidOrder", 0, 4 * SeatState::Pieces);
    const bool laid = p.Bomb == BombState::Laid;
    // Cell and order are both set when a bomb is laid, from 1 upwards, so a laid bomb with a 0 in
    // either is refused.
    if (laid && (p.BombCell == 0 || p.LaidOrder == 0)) Fail(who + " has a bomb laid on no cell");
    if (!laid && (p.BombCell > 0 || p.LaidOrder > 0)) Fail(who + " has a bomb cell for a bomb that is not laid");
    if (p.Bomb == BombState::Armed && (p.Squares == 0 || p.Squares == Board::PathLength))
        Fail(who + " has a bomb armed on a piece that is not on the board");
}

void ReadSeat(const json& j, SeatState& seat, GameMode mode) {
    const std::string who = "seat " + std::to_string(static_cast<int>(seat.Id) + 1);
    // The id was already set from the settings, so the list must name the same seats in the same
    // order.
    if (IntIn(j, "Id", 0, 3) != static_cast<int>(seat.Id)) Fail(who + " is not where the settings seat it");
    const json& pieces = Field(j, "Pieces");
    if (!pieces.is_array() || pieces.size() != SeatState::Pieces) Fail(who + " does not have four pieces");
    for (size_t i = 0; i < SeatState::Pieces; ++i) {
        ReadPiece(pieces[i], who, seat.Piece[i]);
        if (mode == GameMode::Classic && seat.Piece[i].Bomb != BombState::None) Fail(who + " has a bomb in a Classic match");
    }
    seat.SkipTurns = IntIn(j, "SkipTurns", 0, 1 << 20);
    seat.ForcedSixTaken = Flag(j, "ForcedSixTaken");
}

}  // namespace

nlohmann::ordered_json MatchStateText::Write(const MatchState& m) {
    ordered seats = ordered::array();
    for (const SeatState& s : m.Seats) {
        ordered pieces = ordered::array();
        for (const PieceState& p : s.Piece)
            pieces.push_back({{"Squares", p.Squares},
                              {"Bomb", BombNames[static_cast<int>(p.Bomb)]},
                              {"BombCell", p.BombCell},
                              {"LaidOrder", p.LaidOrder}});
        seats.push_back({{"Id", static_cast<int>(s.Id)},
                         {"Pieces", pieces},
                         {"SkipTurns", s.SkipTurns},
                         {"ForcedSixTaken", s.ForcedSixTaken}});
    }
    ordered home = nullptr;
    // Only a finished piece is worth keeping, because DecideNextTurn asks nothing else of
    // LastMoved. Any other last move is written as null and is gone after reading.
    if (m.LastMoved && m.PieceOf(*m.LastMoved).Squares >= Board::PathLength)
        home = {{"Seat", static_cast<int>(m.LastMoved->Seat)}, {"Piece", m.LastMoved->Piece}};
    // The turn is kept as a seat id, not as an index into Seats. A state without seats has no
    // current one and throws here.
    return {{"Settings", WriteSettings(m.Settings)},   {"Seats", seats},
            {"Turn", static_cast<int>(m.CurrentSeat().Id)},
            {"ExtraTurnTaken", m.ExtraTurnTaken}, {"ForcedSixDue", m.ForcedSixDue},
            {"HomeRollOf", home},                 {"BombsLaid", m.BombsLaid}};
}

MatchState MatchStateText::Read(const nlohmann::json& j) {
    if (!j.is_object()) Fail("not a JSON object");
    MatchState m(ReadSettings(Field(j, "Settings")));
    const json& seats = Field(j, "Seats");
    if (!seats.is_array() || seats.size() != m.Seats.size())
        Fail("a match of " + std::to_string(m.Seats.size()) + " seats lists " +
             std::to_string(seats.is_array() ? seats.size() : 0));
    int laid = 0, finished = 0;
    for (size_t i = 0; i < m.Seats.size(); ++i) {
        ReadSeat(seats[i], m.Seats[i], m.Settings.Mode);
        // The highest order among the bombs still lying is the least BombsLaid can be. If it is 5,
        // a count of 4 is refused, since the next bomb would be numbered 5 again.
        for (const PieceState& p : m.Seats[i].Piece) laid = std::max(laid, p.LaidOrder);
        if (m.Seats[i].IsOutOfPieces()) ++finished;
    }
    // Over and Winner are not stored, so a finished match would come back as one still being
    // played.
    if (finished > 0) Fail("a seat has every piece home: the match is over");
    const auto turn = static_cast<PlayerId>(IntIn(j, "Turn", 0, 3));
    bool seated = false;
    for (size_t i = 0; i < m.Seats.size(); ++i)
        if (m.Seats[i].Id == turn) {
            // With two seats, a turn of 2 becomes index 1.
            m.TurnIndex = static_cast<int>(i);
            seated = true;
        }
    if (!seated) Fail("the turn belongs to a seat that is not in the match");
    m.ExtraTurnTaken = Flag(j, "ExtraTurnTaken");
    m.ForcedSixDue = Flag(j, "ForcedSixDue");
    m.BombsLaid = IntIn(j, "BombsLaid", laid, 4 * SeatState::Pieces);
    if (const json& home = Field(j, "HomeRollOf"); !home.is_null()) {
        const PieceRef ref{static_cast<PlayerId>(IntIn(home, "Seat", 0, 3)), IntIn(home, "Piece", 0, SeatState::Pieces - 1)};
        // The seat is looked up first because PieceOf throws std::logic_error, not
        // MatchStateError, for a seat that does not play.
        if (!m.FindSeat(ref.Seat) || m.PieceOf(ref).Squares < Board::PathLength)
            Fail("the roll owed for a piece brought home names a piece that is not home");
        m.LastMoved = ref;
    }
    return m;
}

}  // namespace Kestrune::Rules
