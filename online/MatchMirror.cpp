/*
 * Replays a match on a local rules state and compares the events it produces with the ones
 * received. One received event can start a step, whose whole result is queued in m_Expected; that
 * event and the following ones are then matched against the queue in order.
 */
#include "online/MatchMirror.h"

#include <stdexcept>

namespace Kestrune::Online {
namespace {

Rules::MatchSettings SettingsOf(const MatchStart& start) {
    Rules::MatchSettings s;
    s.Type = Rules::GameType::Online;
    s.Mode = start.Mode;
    s.Count = start.Seats;
    s.First = static_cast<Rules::PlayerId>(start.First);
    for (const auto& p : start.Players)
        if (p.Seat >= 0 && p.Seat < 4) s.SeatBots[static_cast<size_t>(p.Seat)] = p.Bot;
    return s;
}

}  // namespace

MatchMirror::MatchMirror(const MatchStart& start) : m_State(SettingsOf(start)) {
    const auto first = m_State.Start();
    // The opening events are queued at once, so the first rules events taken must be these.
    m_Expected.assign(first.begin(), first.end());
}

bool MatchMirror::Fail(const std::string& why) {
    // The first reason is kept, and while it is set Take refuses further rules events.
    if (m_Problem.empty()) m_Problem = why;
    return false;
}

bool MatchMirror::Take(const OnlineEvent& event) {
    if (event.What != OnlineEvent::Kind::Rules) return true;
    if (!m_Problem.empty()) return false;
    const Rules::MatchEvent& e = event.Match;
    using Kind = Rules::MatchEvent::Kind;
    try {
        // With nothing left to match, this event must begin a step. The state advances by the
        // whole step here, before its later events have arrived.
        if (m_Expected.empty()) {
            Rules::MatchEvents step;
            if (e.What == Kind::Roll) step = m_State.Roll(e.Value);
            else if (e.What == Kind::Move) step = m_State.Move(e.Piece);
            else if (e.What == Kind::Arm) step = m_State.Arm(e.Seat, e.Pieces);
            else return Fail("an event that no step begins with");
            m_Expected.assign(step.begin(), step.end());
        }
    } catch (const std::logic_error& error) {
        return Fail(std::string("a step the rules refuse: ") + error.what());
    }
    if (m_Expected.empty() || !(m_Expected.front() == e)) return Fail("an event the rules did not give");
    m_Expected.pop_front();
    return true;
}

}  // namespace Kestrune::Online
