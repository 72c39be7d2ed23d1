#pragma once
#include <cstddef>
#include <vector>

#include "rules/MoveLog.h"
#include "rules/PersonSeats.h"

namespace Kestrune::Rules {

// The persons of a match replayed from its move log: each decision is the log's next choice.
// A log whose choices do not fit the match (another seat's, a piece that cannot move, too few)
// throws MoveLogError saying where.
class LoggedPersonSeats : public PersonSeats {
public:
    explicit LoggedPersonSeats(const std::vector<MoveLog::Choice>& choices) : m_Choices(choices) {}

    Decision Decide(const MatchState& match, const std::vector<int>& movable) override;
    // The log's face choice when it comes next: only a person's roll against bots may have one.
    std::optional<int> ChosenFace(const MatchState& match) override;
    // Every choice was used.
    bool AllUsed() const { return m_Next == m_Choices.size(); }

private:
    const MoveLog::Choice& Take(PlayerId seat);

    const std::vector<MoveLog::Choice>& m_Choices;
    size_t m_Next = 0;
};

}  // namespace Kestrune::Rules
