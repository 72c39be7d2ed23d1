/*
 * Plays one seat by turning each server message into the list of client messages to send back.
 * Take stores what arrives and passes events to OnEvent, which numbers them off against LastSeq
 * and feeds the mirror. MaybeAct then reads the mirror to see whether a roll or move is due. The
 * last event number ties these together: it drives resuming, acknowledging and acting once per
 * position.
 */
#include "online/SimulatedSeat.h"

#include "online/Hex.h"

namespace Kestrune::Online {

SimulatedSeat::SimulatedSeat(uint64_t seed) : m_Random(seed) {}

std::string SimulatedSeat::RandomHex(size_t bytes) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(m_Random.Range(0, 256)));
    return Hex::Encode(out);
}

// Clearing the events brings LastSeq back to 0, so the resume that follows asks for the match from
// its beginning.
void SimulatedSeat::Forget(const std::string& matchId) {
    m_MatchId = matchId;
    m_Commit.clear();
    m_Start.reset();
    m_End.reset();
    m_Events.clear();
    m_Mirror.reset();
    m_Dice.reset();
    m_ActedAfter = -1;
}

std::vector<ClientMessage> SimulatedSeat::Reconnected() const {
    if (m_MatchId.empty()) return {};
    return {Resume{m_MatchId, LastSeq()}};
}

std::vector<ClientMessage> SimulatedSeat::Take(const ServerMessage& message) {
    if (const auto* m = std::get_if<Welcome>(&message)) {
        m_Welcome = *m;
        // Back before the start, or after the end: the room still has what was missed.
        if (!m->Match) return m_MatchId.empty() || m_End ? std::vector<ClientMessage>{} : Reconnected();
        // A client started again knows nothing of its match: it asks for all of it.
        if (*m->Match != m_MatchId) Forget(*m->Match);
        return {Resume{m_MatchId, LastSeq()}};
    }
    if (const auto* m = std::get_if<Refused>(&message)) m_Refused = *m;
    if (const auto* m = std::get_if<ErrorReply>(&message)) m_Errors.push_back(*m);
    if (const auto* m = std::get_if<RoomUpdate>(&message)) m_Room = *m;
    if (const auto* m = std::get_if<Commit>(&message)) {
        const bool fresh = m->Match != m_MatchId;
        m_MatchId = m->Match;
        m_Commit = m->DiceCommit;
        // A commit repeated before the start is answered again, with a newly drawn seed; 16 bytes
        // make 32 hex digits. After the start a repeat gets no answer.
        if (fresh || !m_Start) return {ClientSeed{m_MatchId, RandomHex(16)}};
        return {};
    }
    if (const auto* m = std::get_if<MatchStart>(&message)) {
        // A repeated start must not rebuild the mirror: a new one would expect the opening events
        // again, though they are already taken.
        if (!m_Start || m_Start->Match != m->Match) {
            m_Start = *m;
            m_Mirror = std::make_unique<MatchMirror>(*m);
        }
        return MaybeAct();
    }
    if (const auto* m = std::get_if<EventMessage>(&message)) return OnEvent(*m);
    if (const auto* m = std::get_if<MatchEnd>(&message)) {
        m_End = *m;
        // The dice are checked only over a full record: if the end says 40 and the last event kept
        // is 38, m_Dice stays unset.
        if (m_Start && !m_Events.empty() && m_End->Seq == LastSeq()) {
            std::vector<OnlineEvent> events;
            for (const auto& e : m_Events) events.push_back(e.Event);
            m_Dice = DiceCheck::Verify(m_Commit, m->DiceSeed, m->ClientSeeds, m_Start->Seats, m_Start->First, events);
        }
    }
    return {};
}

std::vector<ClientMessage> SimulatedSeat::OnEvent(const EventMessage& event) {
    // A resume replays from the last event kept: anything older is a repeat.
    if (event.Seq <= LastSeq()) return {};
    // Compared before the event is stored, since storing it moves LastSeq. After 7, event 8 fits,
    // while 10 records a problem but is still kept.
    if (event.Seq != LastSeq() + 1 && m_Problem.empty())
        m_Problem = "event " + std::to_string(event.Seq) + " came after " + std::to_string(LastSeq());
    m_Events.push_back(event);
    // Take stands before the m_Problem test so that the mirror gets the event even when a problem
    // is already recorded.
    if (m_Mirror && !m_Mirror->Take(event.Event) && m_Problem.empty()) m_Problem = m_Mirror->Problem();
    if (!Plays) return {};
    std::vector<ClientMessage> out = MaybeAct();
    // Acknowledged once a step's events are all in, not one by one.
    if (!m_Mirror || m_Mirror->Settled()) out.push_back(Ack{m_MatchId, event.Seq});
    return out;
}

std::vector<ClientMessage> SimulatedSeat::MaybeAct() {
    if (!Plays || !m_Mirror || !m_Start || !m_Mirror->Settled() || !m_Problem.empty()) return {};
    const Rules::MatchState& state = m_Mirror->State();
    if (state.Over || static_cast<int>(state.CurrentSeat().Id) != m_Start->You) return {};
    // One act for each last event number: a start received again at the same position does not
    // send a second one.
    if (m_ActedAfter == LastSeq()) return {};
    m_ActedAfter = LastSeq();
    Act act;
    act.Match = m_MatchId;
    act.After = LastSeq();
    if (!state.AwaitingMove) return {act};
    const auto movable = state.MovablePieces();
    act.What = Act::Do::Move;
    // Relies on at least one movable piece whenever the state awaits a move.
    act.Piece = movable[static_cast<size_t>(m_Random.Range(0, static_cast<int>(movable.size())))];
    return {act};
}

}  // namespace Kestrune::Online
