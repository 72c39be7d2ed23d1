#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTweener.h"

namespace Kestrune::Engine {

class SequenceCore;

// Owns and steps every tween of an engine, in FramePhase::Tweens. Game code normally uses the
// Tweens helpers and the DO* shortcuts, which find this service on the current engine.
class TweenManager : public EngineService {
public:
    TweenManager() { m_Slots.emplace_back(); }  // slot 0 is never used: a zero handle never resolves
    ~TweenManager() override;

    // The current engine's manager, created on first use.
    static TweenManager& Get();
    // The current engine's manager if there is one (handles use it, so they never create it).
    static TweenManager* Find();

    void OnPhase(FramePhase phase) override;
    // One step: scaled tweens advance by `scaledDt`, unscaled ones by `unscaledDt`. Tweens made
    // during a step play from the next one.
    void Step(float scaledDt, float unscaledDt);

    template <typename T>
    Tween To(ObjectId target, std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
        auto core = std::make_unique<ValueTweener<T>>(std::move(getter), std::move(setter), end);
        core->target = target;
        core->duration = duration > 0 ? duration : 0.0f;
        return Adopt(std::move(core));
    }
    Sequence NewSequence(ObjectId target = {});

    int KillTweensOf(ObjectId target, bool complete = false);
    bool IsTweening(ObjectId target) const;
    int KillAll(bool complete = false);
    // Top-level tweens alive (sequences count once, their children not at all).
    size_t ActiveCount() const;

    // ---- used by the handles
    TweenCore* Resolve(uint32_t slot, uint32_t generation) const;
    void Kill(TweenCore* core, bool complete);
    bool Nest(SequenceCore* sequence, float at, TweenCore* child);
    // Stops the top-level tween holding `core`, without callbacks (a target inside it died).
    void Abandon(TweenCore* core);

private:
    struct Slot {
        std::unique_ptr<TweenCore> core;
        uint32_t generation = 0;
    };
    // While callbacks may be running, killed tweens are only marked; they are freed when the
    // outermost operation ends.
    struct Busy {
        TweenManager& m;
        explicit Busy(TweenManager& manager) : m(manager) { ++m.m_Depth; }
        ~Busy() {
            if (--m.m_Depth == 0) m.Sweep();
        }
    };

    Tween Adopt(std::unique_ptr<TweenCore> core);
    void Drop(TweenCore* core, bool fireOnKill);  // marks a top-level tween (and its children) dead
    void MarkDead(TweenCore* core);
    void Index(TweenCore* top, ObjectId target);
    void Unindex(TweenCore* top);
    void Sweep();

    std::vector<Slot> m_Slots;
    std::vector<uint32_t> m_FreeSlots;
    std::vector<uint32_t> m_Active;  // top-level tweens in creation order
    std::vector<uint32_t> m_Dead;
    std::unordered_map<uint64_t, std::vector<uint32_t>> m_ByTarget;
    int m_Depth = 0;
};

}  // namespace Kestrune::Engine
