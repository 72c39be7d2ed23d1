#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Kestrune::Server {

// Failed sign-ins and ticket checks per client address: each address may fail a burst, then one
// attempt per refill interval, so guessing a device id or a ticket from one address stops being
// worth it. A player who types nothing never fails; a failure budget refills by itself. Thread-safe.
class FailureLimiter {
public:
    static constexpr double Burst = 30;
    static constexpr int64_t RefillMs = 1000;  // one more failure allowed per interval
    static constexpr size_t MaxAddresses = 100000;

    // Whether the address has failures left; refused addresses get no answer to their attempt.
    bool Allows(const std::string& address, int64_t nowMs);
    void NoteFailure(const std::string& address, int64_t nowMs);

private:
    struct Budget {
        double Left = Burst;
        int64_t AtMs = 0;
    };
    void Refill(Budget& budget, int64_t nowMs) const;
    // Addresses with a full budget are the same as unknown ones; dropped when the map grows.
    void DropFull(int64_t nowMs);

    std::mutex m_Mutex;
    std::unordered_map<std::string, Budget> m_Budgets;
};

}  // namespace Kestrune::Server
