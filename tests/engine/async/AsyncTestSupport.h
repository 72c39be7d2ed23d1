#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Time.h"

namespace Kestrune::Engine::Testing {

// Runs a function at a given phase of a given frame, so a test can complete things exactly
// where the frame loop would (an input poll, a component update...).
class PhaseHooks : public EngineService {
public:
    void At(uint64_t frame, FramePhase phase, std::function<void()> fn) {
        m_Hooks.emplace(std::make_pair(frame, static_cast<int>(phase)), std::move(fn));
    }
    void OnPhase(FramePhase phase) override {
        auto key = std::make_pair(Time::FrameCount(), static_cast<int>(phase));
        auto range = m_Hooks.equal_range(key);
        std::vector<std::function<void()>> due;
        for (auto it = range.first; it != range.second; ++it) due.push_back(it->second);
        m_Hooks.erase(range.first, range.second);
        for (auto& fn : due) fn();
    }

private:
    std::multimap<std::pair<uint64_t, int>, std::function<void()>> m_Hooks;
};

// Steps frames (with a short real sleep) until `done` holds or `wallSeconds` pass.
inline bool StepUntil(HeadlessRunner& r, const std::function<bool()>& done, double wallSeconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        r.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace Kestrune::Engine::Testing
