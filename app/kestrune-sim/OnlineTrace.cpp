/*
 * Writes a finished online match as JSON lines: a start line, the rule events in order, and an end
 * line. It takes everything from one seat's record and its mirror of the match state. Naming is
 * built first, and the seat names in all three parts go through it, so they agree with each other.
 */
#include "OnlineTrace.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/common/Enums.h"
#include "game/sim/RulesTrace.h"
#include "online/EnumNames.h"

namespace Kestrune {
namespace {

using json = nlohmann::ordered_json;
using Rules::PlayerId;

// Server seats to the names a local match of that many seats gives them, from the first seat on.
struct Naming {
    // Rotates the playing seats so that the first one leads, then pairs them with the playing
    // seats in plain order. If seats 0 and 2 play and 2 is first, the rotated list is 2, 0: server
    // seat 2 becomes local 0 and server seat 0 becomes local 2. A first seat that does not play
    // leaves the order unrotated.
    Naming(int seats, int first) {
        std::vector<int> playing;
        for (int s = 0; s < 4; ++s)
            if (Rules::MatchSettings::SeatPlays(static_cast<PlayerId>(s), seats)) playing.push_back(s);
        const auto at = std::find(playing.begin(), playing.end(), first) - playing.begin();
        std::rotate(playing.begin(), playing.begin() + at, playing.end());
        for (size_t i = 0; i < playing.size(); ++i) {
            int local = 0;
            // n advances only on seats that play, so this picks the playing seat with index i.
            for (int n = 0, s = 0; s < 4; ++s)
                if (Rules::MatchSettings::SeatPlays(static_cast<PlayerId>(s), seats) && n++ == static_cast<int>(i)) local = s;
            Local[static_cast<size_t>(playing[i])] = static_cast<PlayerId>(local);
        }
    }
    PlayerId Of(PlayerId server) const { return Local[static_cast<size_t>(server)]; }
    std::string Name(PlayerId server) const { return std::string(Enums::ToString(static_cast<Enums::PlayerId>(Of(server)))); }
    PlayerId Local[4]{};
};

json StartLine(const Online::SimulatedSeat& seat, const Naming& naming, const Rules::MatchState& state) {
    const auto& start = *seat.Start();
    json seats = json::array();
    std::vector<std::pair<PlayerId, PlayerId>> order;
    for (const auto& s : state.Seats) order.emplace_back(naming.Of(s.Id), s.Id);
    std::sort(order.begin(), order.end());
    // Seats are listed in local order, but the colour comes from the server's seat number, so
    // renaming a seat does not change its colour.
    for (const auto& [local, server] : order) seats.push_back({naming.Name(server), Online::EnumNames::Of(static_cast<Rules::PlayerColor>(server))});
    std::vector<int> safe = state.Cells.SafeCells();
    std::sort(safe.begin(), safe.end());
    return {{"e", "start"},
            {"type", "Online"},
            {"mode", Online::EnumNames::Of(start.Mode)},
            {"count", start.Seats},
            {"color", Online::EnumNames::Of(static_cast<Rules::PlayerColor>(start.First))},
            {"seats", seats},
            {"safe", safe},
            {"match", start.Match},
            {"dice_commit", seat.Commitment()},
            {"client_seeds", start.ClientSeeds}};
}

// Works on a copy, so the seat's recorded events keep the server's numbering.
Rules::MatchEvent Renamed(Rules::MatchEvent e, const Naming& naming) {
    e.Seat = naming.Of(e.Seat);
    e.Other = naming.Of(e.Other);
    return e;
}

}  // namespace

void OnlineTrace::Write(const Online::SimulatedSeat& seat, std::ostream& out) {
    // Without a start, an end and a mirror nothing is written, so an unfinished match leaves no
    // partial trace.
    if (!seat.Start() || !seat.End() || !seat.Mirror()) return;
    const auto& start = *seat.Start();
    const Naming naming(start.Seats, start.First);
    const Rules::MatchState& state = seat.Mirror()->State();
    auto line = [&out](const json& j) { out << j.dump() << '\n'; };
    line(StartLine(seat, naming, state));
    RulesTrace events(line, json::object());
    for (const auto& e : seat.Events())
        if (e.Event.What == Online::OnlineEvent::Kind::Rules) events.Tell(Renamed(e.Event.Match, naming), state);
    const auto& end = *seat.End();
    json scores = json::array(), ranking = json::array(), rewards = json::array();
    for (const auto& [id, score] : state.Scores()) scores.push_back({naming.Name(id), score});
    for (int s : end.Ranking) ranking.push_back(naming.Name(static_cast<PlayerId>(s)));
    std::vector<int> playing;
    for (const auto& s : state.Seats) playing.push_back(static_cast<int>(s.Id));
    // Rewards are stored in the order of the state's seats, not by rank. With seats 0, 2, ranking
    // 2, 0 and rewards 10, 50, seat 2 is found at index 1 and is listed first with 50. A seat
    // beyond the end of the rewards gets 0.
    for (int s : end.Ranking) {
        const auto at = std::find(playing.begin(), playing.end(), s) - playing.begin();
        rewards.push_back({naming.Name(static_cast<PlayerId>(s)), at < static_cast<long>(end.Rewards.size()) ? end.Rewards[static_cast<size_t>(at)] : 0});
    }
    line({{"e", "end"},
          {"winner", naming.Name(state.Winner)},
          {"scores", scores},
          {"ranking", ranking},
          {"rewards", rewards},
          {"dice_seed", end.DiceSeed}});
}

}  // namespace Kestrune
