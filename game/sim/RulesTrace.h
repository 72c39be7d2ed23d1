#pragma once
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/sim/MatchTrace.h"
#include "rules/MatchEvent.h"
#include "rules/MatchState.h"

namespace Kestrune {

// The trace of a match played on the rules alone, line for line what MatchTrace writes for the
// same match played by the engine, with the same running counts.
class RulesTrace {
public:
    RulesTrace(MatchTrace::LineWriter writer, nlohmann::ordered_json startFields);

    void Start(const Rules::MatchState& match);
    void Tell(const Rules::MatchEvent& event, const Rules::MatchState& match);
    // The board as a resumed match lays it out.
    void Resume(const Rules::MatchState& match);
    // The end line with the rewards by rank, then the wallet when there is a save record.
    void End(const Rules::MatchState& match, const std::vector<std::pair<Rules::PlayerId, int>>& rewards);

    const MatchTrace::Counts& GetCounts() const { return m_Counts; }
    const MatchTrace::Counts& GetCountsAtTurn() const { return m_CountsAtTurn; }
    void ContinueFrom(const MatchTrace::Counts& counts) { m_Counts = m_CountsAtTurn = counts; }

private:
    void Write(const nlohmann::ordered_json& line) const;

    MatchTrace::LineWriter m_Writer;
    nlohmann::ordered_json m_StartFields;
    MatchTrace::Counts m_Counts;
    MatchTrace::Counts m_CountsAtTurn;
};

}  // namespace Kestrune
