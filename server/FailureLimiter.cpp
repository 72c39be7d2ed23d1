/*
 * Keeps a refilling budget per address: Allows only looks at it, NoteFailure takes one from it,
 * and both first credit the time gone by. Successful attempts cost nothing.
 */
#include "server/FailureLimiter.h"

#include <algorithm>

namespace Kestrune::Server {

// Credit is fractional, 250 ms giving 0.25, and a clock that has not advanced changes nothing.
void FailureLimiter::Refill(Budget& budget, int64_t nowMs) const {
    if (nowMs > budget.AtMs) {
        budget.Left = std::min(Burst, budget.Left + static_cast<double>(nowMs - budget.AtMs) / RefillMs);
        budget.AtMs = nowMs;
    }
}

bool FailureLimiter::Allows(const std::string& address, int64_t nowMs) {
    std::lock_guard lock(m_Mutex);
    auto it = m_Budgets.find(address);
    if (it == m_Budgets.end()) return true;
    Refill(it->second, nowMs);
    // After 30 failures at one instant, 999 ms leave 0.999 and a refusal; 1000 ms allow one
    // attempt.
    return it->second.Left >= 1;
}

void FailureLimiter::NoteFailure(const std::string& address, int64_t nowMs) {
    std::lock_guard lock(m_Mutex);
    if (m_Budgets.size() >= MaxAddresses) DropFull(nowMs);
    auto [it, added] = m_Budgets.try_emplace(address, Budget{Burst, nowMs});
    Refill(it->second, nowMs);
    it->second.Left = std::max(0.0, it->second.Left - 1);
}

void FailureLimiter::DropFull(int64_t nowMs) {
    for (auto it = m_Budgets.begin(); it != m_Budgets.end();) {
        Refill(it->second, nowMs);
        it = it->second.Left >= Burst ? m_Budgets.erase(it) : std::next(it);
    }
    // Still full: an attack from very many addresses; forget the oldest state rather than grow.
    if (m_Budgets.size() >= MaxAddresses) m_Budgets.clear();
}

}  // namespace Kestrune::Server
