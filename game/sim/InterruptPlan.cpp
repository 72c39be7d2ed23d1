#include "game/sim/InterruptPlan.h"

namespace Kestrune {

void InterruptPlan::TurnGiven(int moves) {
    if (!m_BreakNow) m_Step.reset();
    // An empty roll, or the turn given again on resuming: no new chance.
    if (moves == m_MovesAtTurn) return;
    m_MovesAtTurn = moves;
    if (m_Chance <= 0 || m_BreakNow) return;
    if (m_Rng.Value() >= m_Chance) return;
    m_Step = static_cast<Step>(m_Rng.Range(0, Steps));
    m_BreakNow = m_Step == Step::AfterTurn;
}

void InterruptPlan::Heard(std::string_view kind) {
    if (!m_Step || m_BreakNow) return;
    if ((*m_Step == Step::AfterRoll && kind == "roll") || (*m_Step == Step::AfterMoveLine && kind == "move"))
        m_BreakNow = true;
}

void InterruptPlan::Clear() {
    m_Step.reset();
    m_BreakNow = false;
}

}  // namespace Kestrune
