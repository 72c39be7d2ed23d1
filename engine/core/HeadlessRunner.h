#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"

namespace Kestrune::Engine {

// Drives an engine without a display: fixed steps, a seed, a data folder. Used by tests and tools.
class HeadlessRunner {
public:
    explicit HeadlessRunner(uint64_t seed = 1, std::filesystem::path dataDir = {}, float fixedDelta = 1.0f / 60.0f);

    Runtime& GetEngine() { return *m_Engine; }
    float FixedDelta() const { return m_Delta; }

    void LoadScene(const std::string& name, std::any arguments = {}) { m_Engine->LoadScene(name, std::move(arguments)); }
    void Step() { m_Engine->Step(m_Delta); }
    void StepFrames(int frames);
    void RunFor(double seconds);
    // Steps until the predicate holds or the time runs out; true when it held.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);

private:
    std::unique_ptr<Runtime> m_Engine;
    float m_Delta;
};

}  // namespace Kestrune::Engine
