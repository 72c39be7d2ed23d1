/*
 * Applies the steps of a match to the rules core and numbers what comes out. A step arrives from a
 * person (Act), a bot (PlayBot) or a passed deadline (Expire), and the core's events run through
 * EmitRules and Emit into m_Log and on to OnEvent. Next works out who must do what from m_State
 * and the seat flags, so the pending step is not stored anywhere. DrawFirstSeat comes before
 * Begin, and Begin before the first step.
 */
#include "server/online/OnlineMatch.h"

#include <algorithm>

#include "online/DiceCheck.h"
#include "online/ProtocolError.h"
#include "rules/BotChoice.h"

namespace Kestrune::Server {

using Online::ProtocolError;
using Rules::PlayerId;

// Dice and bots draw from separate sources, so a bot's choice uses up no roll number.
OnlineMatch::OnlineMatch(std::string id, Rules::MatchSettings settings, Online::DiceDerivation dice, uint64_t botSeed)
    : m_Id(std::move(id)), m_State(settings), m_Die(std::move(dice)), m_Bots(botSeed) {}

// The face comes from the same numbered sequence as the later rolls, so an extra call would shift
// every roll after it. The seat is kept in the settings, where the room's start message reads it.
int OnlineMatch::DrawFirstSeat() {
    const int first = Online::DiceCheck::FirstSeatFor(m_Die.NextFace(), m_State.Settings.Count);
    m_State.Settings.First = static_cast<PlayerId>(first);
    return first;
}

void OnlineMatch::Begin() { EmitRules(m_State.Start()); }

// Numbers run 1, 2, 3 without gaps, as each is the last logged one plus one. The handler gets a
// reference into m_Log, so it must not cause another Emit on this match while it still uses the
// event.
void OnlineMatch::Emit(const Online::OnlineEvent& event) {
    m_Log.push_back(Online::EventMessage{m_Id, LastSeq() + 1, event});
    // Deadline, away and emote events leave m_StepSeq alone: if the last rules event is 12 and an
    // emote becomes 13, an act made after 12 is still accepted.
    if (event.What == Online::OnlineEvent::Kind::Rules) m_StepSeq = m_Log.back().Seq;
    if (OnEvent) OnEvent(m_Log.back());
}

void OnlineMatch::EmitRules(const Rules::MatchEvents& events) {
    for (const auto& e : events) {
        Online::OnlineEvent online;
        online.Match = e;
        Emit(online);
    }
}

std::optional<OnlineMatch::Due> OnlineMatch::Next() const {
    if (m_State.Over || m_State.Seats.empty()) return std::nullopt;
    const PlayerId seat = m_State.CurrentSeat().Id;
    const bool bot = m_State.Settings.IsBot(seat) || Flags(seat).Away || Flags(seat).Left;
    return Due{seat, m_State.AwaitingMove ? Step::Move : Step::Roll, bot};
}

void OnlineMatch::Act(PlayerId seat, const Online::Act& act) {
    const auto due = Next();
    if (!due) throw ProtocolError("not_in_match", "the match is over");
    if (due->Seat != seat || HasLeft(seat)) throw ProtocolError("out_of_turn", "it is not your turn");
    if (act.After < m_StepSeq)
        throw ProtocolError("stale_step", "the match has moved on since event " + std::to_string(act.After));
    const bool moving = due->What == Step::Move;
    switch (act.What) {
        case Online::Act::Do::Roll:
            if (moving) throw ProtocolError("stale_step", "the die is rolled: choose a piece");
            break;
        case Online::Act::Do::Move:
            if (!moving || !m_State.IsMovable(act.Piece)) throw ProtocolError("not_movable", "that piece cannot move now");
            break;
        case Online::Act::Do::Arm:
            if (!moving || m_State.Settings.Mode != Rules::GameMode::Battle)
                throw ProtocolError("not_movable", "bombs are armed in a Battle match, after the roll");
            break;
    }
    // Reached once every check above has passed, so a refused act does not clear the missed count.
    Flags(seat).Missed = 0;
    if (act.What == Online::Act::Do::Roll) Roll();
    if (act.What == Online::Act::Do::Move) Move(act.Piece);
    if (act.What == Online::Act::Do::Arm) EmitRules(m_State.Arm(seat, act.Pieces));
}

void OnlineMatch::Roll() {
    // A forced six is not drawn, so it uses no roll number.
    const int face = m_State.ForcedSixDue ? 6 : m_Die.NextFace();
    EmitRules(m_State.Roll(face));
}

void OnlineMatch::Move(int piece) { EmitRules(m_State.Move(piece)); }

void OnlineMatch::BotMove(Rules::BotLevel level) {
    const auto movable = m_State.MovablePieces();
    const int piece = Rules::BotChoice::ChooseMove(level, m_State, movable, m_Bots);
    // Arming must come first: it belongs to the wait for a move, which the move ends.
    if (Rules::BotChoice::ArmsFor(level, m_State, piece, m_Bots)) EmitRules(m_State.Arm(m_State.CurrentSeat().Id, {piece}));
    Move(piece);
}

void OnlineMatch::PlayBot() {
    const auto due = Next();
    if (!due) return;
    if (due->What == Step::Roll) return Roll();
    // A person's seat is played by a Normal bot while away.
    const auto level = m_State.Settings.IsBot(due->Seat) ? m_State.Settings.BotLevelOf(due->Seat) : Rules::BotLevel::Normal;
    BotMove(level);
}

bool OnlineMatch::Expire() {
    // This is a copy taken before the step, so the miss is charged to the right seat even when the
    // step passes the turn on.
    const auto due = Next();
    if (!due) return false;
    if (due->What == Step::Roll)
        Roll();
    else
        Move(Rules::BotChoice::ChooseMove(Rules::BotLevel::Easy, m_State, m_State.MovablePieces(), m_Bots));
    SeatFlags& flags = Flags(due->Seat);
    // Misses are counted by step: a missed roll makes 1, the missed move after it 2, and the next
    // missed roll 3, which sends the seat away.
    if (++flags.Missed < 3 || flags.Away) return false;
    SetAway(due->Seat, true);
    return true;
}

void OnlineMatch::AnnounceDeadline(int ms) {
    const auto due = Next();
    if (!due) return;
    Online::OnlineEvent e;
    e.What = Online::OnlineEvent::Kind::Deadline;
    e.Seat = due->Seat;
    e.Step = due->What == Step::Roll ? "roll" : "move";
    e.Ms = ms;
    Emit(e);
}

void OnlineMatch::SetAway(PlayerId seat, bool away) {
    SeatFlags& flags = Flags(seat);
    // Returning when nothing changes keeps repeated calls from logging the same away event twice.
    if (flags.Left || flags.Away == away || m_State.Over) return;
    flags.Away = away;
    flags.Missed = 0;
    Online::OnlineEvent e;
    e.What = Online::OnlineEvent::Kind::Away;
    e.Seat = seat;
    e.Bot = away;
    Emit(e);
}

bool OnlineMatch::IsAway(PlayerId seat) const { return Flags(seat).Away; }

void OnlineMatch::Leave(PlayerId seat) {
    if (HasLeft(seat) || m_State.Over) return;
    // This must precede setting Left, because SetAway ignores a seat that has left and the others
    // would get no away event.
    SetAway(seat, true);
    Flags(seat).Left = true;
    m_LeftInOrder.push_back(seat);
}

bool OnlineMatch::HasLeft(PlayerId seat) const { return Flags(seat).Left; }

void OnlineMatch::Emote(PlayerId seat, const std::string& emote) {
    Online::OnlineEvent e;
    e.What = Online::OnlineEvent::Kind::Emote;
    e.Seat = seat;
    e.Emote = emote;
    Emit(e);
}

std::vector<PlayerId> OnlineMatch::Ranking() const {
    std::vector<PlayerId> out;
    for (PlayerId id : m_State.Ranking())
        if (!HasLeft(id)) out.push_back(id);
    // If seat 2 leaves and then seat 0, the list ends with 0, 2.
    for (auto it = m_LeftInOrder.rbegin(); it != m_LeftInOrder.rend(); ++it) out.push_back(*it);
    return out;
}

}  // namespace Kestrune::Server
