#include "game/online/OnlineMatchClient.h"

#include "game/online/OnlineLink.h"
#include "online/DiceDerivation.h"
#include "online/Hex.h"

namespace Kestrune::OnlinePlay {

bool OnlineMatchClient::Take(const Online::ServerMessage& message) {
    if (const auto* commit = std::get_if<Online::Commit>(&message)) {
        if (commit->Match != m_Match) Follow(commit->Match);
        m_Commit = commit->DiceCommit;
        // Our share of the dice, chosen only after the server has committed to its own. A commit
        // again before the start (a resume) may mean it was lost: the same seed goes again.
        if (m_Seed.empty()) m_Seed = Online::Hex::Encode(Online::DiceDerivation::RandomSeed());
        if (!m_Start) m_Link.Send(Online::ClientSeed{m_Match, m_Seed});
        return true;
    }
    if (const auto* start = std::get_if<Online::MatchStart>(&message)) {
        if (start->Match != m_Match) Follow(start->Match);
        m_Start = *start;
        if (m_Phase == Phase::Waiting) m_Phase = Phase::Playing;
        return true;
    }
    if (const auto* event = std::get_if<Online::EventMessage>(&message)) {
        if (event->Match != m_Match) return false;
        OnEvent(*event);
        return true;
    }
    if (const auto* end = std::get_if<Online::MatchEnd>(&message)) {
        if (end->Match != m_Match) return false;
        OnEnd(*end);
        return true;
    }
    return false;
}

void OnlineMatchClient::OnEvent(const Online::EventMessage& event) {
    if (event.Seq <= m_LastSeq) return;  // replayed after a resume: already played
    if (event.Seq != m_LastSeq + 1) {
        // Something was lost on the way: ask again from the last one played.
        m_Link.Send(Online::Resume{m_Match, m_LastSeq});
        return;
    }
    m_LastSeq = event.Seq;
    m_Events.push_back(event.Event);
    m_Link.Send(Online::Ack{m_Match, m_LastSeq});
}

void OnlineMatchClient::OnEnd(const Online::MatchEnd& end) {
    m_End = end;
    m_Phase = Phase::Ended;
    if (!m_Start) return;
    m_Dice = Online::DiceCheck::Verify(m_Commit, end.DiceSeed, end.ClientSeeds, m_Start->Seats, m_Start->First, m_Events);
}

void OnlineMatchClient::ResumeAfterWelcome(const Online::Welcome& welcome) {
    // A match that ended while we were away is no longer named, but its end can still be fetched.
    if (!welcome.Match) {
        if (!m_Match.empty() && m_Phase == Phase::Playing) m_Link.Send(Online::Resume{m_Match, m_LastSeq});
        return;
    }
    if (*welcome.Match != m_Match) Follow(*welcome.Match);
    m_Link.Send(Online::Resume{m_Match, m_LastSeq});
}

void OnlineMatchClient::Follow(const std::string& match) {
    // A new match: nothing of an earlier one carries over.
    m_Phase = Phase::Waiting;
    m_Match = match;
    m_Commit.clear();
    m_Seed.clear();
    m_LastSeq = 0;
    m_Start.reset();
    m_Events.clear();
    m_End.reset();
    m_Dice.reset();
}

bool OnlineMatchClient::SendAct(Online::Act act) {
    if (m_Phase != Phase::Playing) return false;
    act.Match = m_Match;
    act.After = m_LastSeq;
    return m_Link.Send(act);
}

bool OnlineMatchClient::Roll() {
    Online::Act act;
    act.What = Online::Act::Do::Roll;
    return SendAct(std::move(act));
}

bool OnlineMatchClient::Move(int piece) {
    Online::Act act;
    act.What = Online::Act::Do::Move;
    act.Piece = piece;
    return SendAct(std::move(act));
}

bool OnlineMatchClient::Arm(const std::vector<int>& pieces) {
    Online::Act act;
    act.What = Online::Act::Do::Arm;
    act.Pieces = pieces;
    return SendAct(std::move(act));
}

bool OnlineMatchClient::Emote(const std::string& emote) {
    if (m_Phase != Phase::Playing) return false;
    return m_Link.Send(Online::EmoteRequest{m_Match, emote});
}

std::string OnlineMatchClient::DiceVerdict() const {
    if (!m_Dice) return "";
    if (m_Dice->Verified) return "This match's dice were verified: every roll matches the revealed seed.";
    if (m_Dice->FirstBadRoll >= 0)
        return "Roll " + std::to_string(m_Dice->FirstBadRoll) + " does not match the revealed seed.";
    return "The dice could not be verified: " + m_Dice->Problem + ".";
}

}  // namespace Kestrune::OnlinePlay
