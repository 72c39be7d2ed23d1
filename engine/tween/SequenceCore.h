#pragma once
#include <functional>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace Kestrune::Engine {

// A timeline of tweens and callbacks. Children are owned by the manager like any tween but are
// played only by their sequence; they read their start values when the sequence first reaches
// them, so appended moves chain from where the previous one ended.
class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }

    struct Entry {
        float at = 0;
        TweenCore* child = nullptr;       // either a child tween...
        std::function<void()> callback;  // ...or a callback
    };

    void AddChild(float at, TweenCore* child);
    void AddCallback(float at, std::function<void()> callback);
    void AddInterval(float seconds) { duration += std::max(0.0f, seconds); }
    float AppendPoint() const { return duration; }
    float LastStart() const { return m_LastStart; }
    const std::vector<Entry>& Entries() const { return m_Entries; }

    bool TargetsAlive() const override;

protected:
    void Startup() override {}
    void RenderSpan(float from, float to, bool includeFrom) override;
    void RenderStart() override;

private:
    void Place(Entry entry);
    bool Reachable(const Entry& e);

    std::vector<Entry> m_Entries;  // by start time; insertion order among equal times
    float m_LastStart = 0;
};

}  // namespace Kestrune::Engine
