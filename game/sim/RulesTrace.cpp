/*
 * Turns match events into ordered JSON lines for the writer and keeps the running counts beside
 * them. Start writes the opening line, Tell handles each event as it happens, and End closes the
 * trace once the rewards are known. Tell therefore records the end of the match in the counts but
 * writes no line for it. After a break, ContinueFrom puts the counts back before Resume writes the
 * board and the turn is told again.
 */
#include "game/sim/RulesTrace.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "game/common/Enums.h"
#include "game/persistence/MatchSnapshot.h"

namespace Kestrune {

using json = nlohmann::ordered_json;
using Kind = Rules::MatchEvent::Kind;

namespace {

std::string Name(Rules::PlayerId id) { return std::string(Enums::ToString(static_cast<Enums::PlayerId>(id))); }

// The cast to unsigned char is needed because tolower is undefined for negative char values other
// than EOF.
std::string Lower(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

RulesTrace::RulesTrace(MatchTrace::LineWriter writer, json startFields)
    : m_Writer(std::move(writer)), m_StartFields(std::move(startFields)) {}

void RulesTrace::Write(const json& line) const {
    // An empty writer drops the line, while the counts in Tell still go on.
    if (m_Writer) m_Writer(line);
}

void RulesTrace::Start(const Rules::MatchState& match) {
    const Rules::MatchSettings& s = match.Settings;
    // Pushing a pair onto an explicit array appends a two-element array of name and colour. On a
    // JSON object the same call would add a key instead.
    json seats = json::array();
    for (const auto& seat : match.Seats)
        seats.push_back({Name(seat.Id), std::string(Enums::ToString(static_cast<Enums::PlayerColor>(seat.Color)))});
    std::vector<int> safe = match.Cells.SafeCells();
    // Sorting makes the line independent of the order in which the board lists its safe cells.
    std::sort(safe.begin(), safe.end());
    json line = {{"e", "start"}};
    // Keys keep the order they are inserted in, so the caller's fields land right after "e". A
    // start field named like one of the keys below would keep its place but lose its value.
    for (const auto& [key, value] : m_StartFields.items()) line[key] = value;
    line["type"] = std::string(Enums::ToString(static_cast<Enums::GameType>(s.Type)));
    line["mode"] = std::string(Enums::ToString(static_cast<Enums::GameMode>(s.Mode)));
    line["count"] = s.Count;
    line["color"] = std::string(Enums::ToString(static_cast<Enums::PlayerColor>(s.Color)));
    line["bots"] = Lower(Enums::ToString(static_cast<Enums::BotLevel>(s.Bots)));
    line["seat_one"] =
        s.SeatOneBot ? Lower(Enums::ToString(static_cast<Enums::BotLevel>(*s.SeatOneBot))) : std::string("person");
    line["seats"] = seats;
    line["safe"] = safe;
    Write(line);
}

void RulesTrace::Tell(const Rules::MatchEvent& e, const Rules::MatchState& match) {
    switch (e.What) {
        case Kind::Turn:
            // Copied before anything of the new turn is counted. If the turn starts at 12 rolls
            // and breaks after one more, the trace goes on from 12, and the replayed roll makes 13
            // again.
            m_CountsAtTurn = m_Counts;
            Write({{"e", "turn"}, {"seat", Name(e.Seat)}, {"forced_six", e.ForcedSix}});
            break;
        case Kind::Roll:
            ++m_Counts.Rolls;
            Write({{"e", "roll"}, {"seat", Name(e.Seat)}, {"value", e.Value}});
            break;
        case Kind::NothingToMove: Write({{"e", "none"}, {"seat", Name(e.Seat)}}); break;
        case Kind::Move:
            ++m_Counts.Moves;
            Write({{"e", "move"}, {"seat", Name(e.Seat)}, {"piece", e.Piece}, {"from", e.From}, {"to", e.To}, {"cell", e.Cell}});
            break;
        case Kind::Capture:
            ++m_Counts.Captures;
            Write({{"e", "capture"}, {"seat", Name(e.Seat)}, {"piece", e.Piece}, {"victim", Name(e.Other)},
                   {"victim_piece", e.OtherPiece}, {"cell", e.Cell}});
            break;
        case Kind::Home: Write({{"e", "home"}, {"seat", Name(e.Seat)}, {"piece", e.Piece}}); break;
        case Kind::Arm:
            ++m_Counts.Arms;
            Write({{"e", "arm"}, {"seat", Name(e.Seat)}, {"pieces", e.Pieces}});
            break;
        case Kind::Lay:
            ++m_Counts.Lays;
            Write({{"e", "lay"}, {"seat", Name(e.Seat)}, {"piece", e.Piece}, {"cell", e.Cell}});
            break;
        case Kind::Explode:
            ++m_Counts.Explosions;
            // The roles are turned round from a capture: here the event's seat is the victim and
            // the other seat owns the bomb.
            Write({{"e", "explode"}, {"owner", Name(e.Other)}, {"owner_piece", e.OtherPiece}, {"victim", Name(e.Seat)},
                   {"victim_piece", e.Piece}, {"cell", e.Cell}});
            break;
        case Kind::End: {
            m_Counts.Ended = true;
            m_Counts.Winner = static_cast<Enums::PlayerId>(e.Seat);
            const Rules::SeatState* winner = match.FindSeat(e.Seat);
            // A winner can be declared with pieces still out, so this is checked on the seat; a
            // seat that isn't found counts as false.
            m_Counts.WinnerHasAllHome = winner && winner->IsOutOfPieces();
            m_Counts.Scores.clear();
            for (const auto& [id, score] : match.Scores()) m_Counts.Scores.emplace_back(static_cast<Enums::PlayerId>(id), score);
            break;
        }
    }
}

void RulesTrace::End(const Rules::MatchState& match, const std::vector<std::pair<Rules::PlayerId, int>>& rewards) {
    json scores = json::array();
    for (const auto& [id, score] : match.Scores()) scores.push_back({Name(id), score});
    json ranking = json::array();
    for (Rules::PlayerId id : match.Ranking()) ranking.push_back(Name(id));
    json list = json::array();
    for (const auto& [id, reward] : rewards) list.push_back({Name(id), reward});
    Write({{"e", "end"}, {"winner", Name(match.Winner)}, {"scores", scores}, {"ranking", ranking}, {"rewards", list}});
    // Read at this moment, so whatever the match pays must already be in the save record. Without
    // a record the line is null and left out.
    if (json wallet = MatchTrace::WalletLine(); !wallet.is_null()) Write(wallet);
}

void RulesTrace::Resume(const Rules::MatchState& match) {
    json pieces = json::object();
    for (const auto& seat : match.Seats) {
        json cells = json::array();
        // Each piece is given as its number of squares travelled, in piece order under its seat's
        // name.
        for (const auto& p : seat.Piece) cells.push_back(p.Squares);
        pieces[Name(seat.Id)] = cells;
    }
    Write({{"e", "resume"}, {"pieces", pieces}});
}

}  // namespace Kestrune
