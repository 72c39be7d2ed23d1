#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/GuardedCall.h"
#include "engine/tween/SequenceCore.h"

namespace Kestrune::Engine {
namespace {
// Generations are unique across every manager of the process, so a handle kept from one
// engine never resolves on the next.
uint32_t g_NextGeneration = 1;
}  // namespace

TweenManager::~TweenManager() {
    // No callbacks at shutdown: what they would touch is already gone.
    m_ByTarget.clear();
    m_Slots.clear();
}

TweenManager& TweenManager::Get() { return Runtime::Current().Service<TweenManager>(); }

TweenManager* TweenManager::Find() {
    return Runtime::HasCurrent() ? Runtime::Current().FindService<TweenManager>() : nullptr;
}

void TweenManager::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Tweens) return;
    const TimeState& t = Runtime::Current().GetTime();
    Step(t.delta, t.unscaledDelta);
}

Tween TweenManager::Adopt(std::unique_ptr<TweenCore> core) {
    uint32_t slot;
    if (!m_FreeSlots.empty()) {
        slot = m_FreeSlots.back();
        m_FreeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_Slots.size());
        m_Slots.emplace_back();
    }
    uint32_t gen = g_NextGeneration++;
    if (g_NextGeneration == 0) g_NextGeneration = 1;
    core->manager = this;
    core->slot = slot;
    core->generation = gen;
    TweenCore* raw = core.get();
    m_Slots[slot] = {std::move(core), gen};
    m_Active.push_back(slot);
    if (!raw->target.IsNull()) Index(raw, raw->target);
    return Tween(slot, gen);
}

Sequence TweenManager::NewSequence(ObjectId target) {
    auto core = std::make_unique<SequenceCore>();
    core->target = target;
    Tween t = Adopt(std::move(core));
    return Sequence(t.m_Slot, t.m_Generation);
}

TweenCore* TweenManager::Resolve(uint32_t slot, uint32_t generation) const {
    if (generation == 0 || slot >= m_Slots.size()) return nullptr;
    const Slot& s = m_Slots[slot];
    if (s.generation != generation || !s.core || s.core->killed) return nullptr;
    return s.core.get();
}

void TweenManager::Index(TweenCore* top, ObjectId target) {
    if (std::find(top->indexedTargets.begin(), top->indexedTargets.end(), target) != top->indexedTargets.end())
        return;
    top->indexedTargets.push_back(target);
    m_ByTarget[target.Packed()].push_back(top->slot);
}

void TweenManager::Unindex(TweenCore* top) {
    for (ObjectId t : top->indexedTargets) {
        auto it = m_ByTarget.find(t.Packed());
        if (it == m_ByTarget.end()) continue;
        std::erase(it->second, top->slot);
        if (it->second.empty()) m_ByTarget.erase(it);
    }
    top->indexedTargets.clear();
}

void TweenManager::MarkDead(TweenCore* core) {
    core->killed = true;
    m_Dead.push_back(core->slot);
    if (auto* seq = dynamic_cast<SequenceCore*>(core))
        for (const auto& e : seq->Entries())
            if (e.child && !e.child->killed) MarkDead(e.child);
}

void TweenManager::Drop(TweenCore* core, bool fireOnKill) {
    if (core->killed) return;
    Unindex(core);
    MarkDead(core);
    if (fireOnKill && core->onKill) {
        Busy busy(*this);
        auto fn = core->onKill;  // the callback may outlive nothing it relies on: copy it first
        GuardedCall::Run("a tween callback", fn);
    }
    if (m_Depth == 0) Sweep();
}

void TweenManager::Kill(TweenCore* core, bool complete) {
    if (!core || core->killed || core->parent) return;
    Busy busy(*this);
    if (!core->TargetsAlive()) {
        Drop(core, false);
        return;
    }
    // A getter or setter that throws on the way to the end still lets the tween go.
    if (complete) GuardedCall::Run("a tween", [core] { core->GotoEnd(); });
    Drop(core, true);
}

void TweenManager::Abandon(TweenCore* core) {
    while (core->parent) core = core->parent;
    Drop(core, false);
}

bool TweenManager::Nest(SequenceCore* seq, float at, TweenCore* child) {
    auto fail = [](const char* why) {
        Runtime::Current().ReportError(std::string("tween: cannot add to the sequence: ") + why);
        return false;
    };
    if (!child) return fail("the tween is not alive");
    if (child->parent) return fail("the tween is already in a sequence");
    if (child->HasBegun()) return fail("the tween has already started playing");
    for (TweenCore* p = seq; p; p = p->parent)
        if (p == child) return fail("a sequence cannot contain itself");
    TweenCore* root = seq;
    while (root->parent) root = root->parent;
    // The root now answers for the child's targets: KillTweensOf(piece) stops the walk sequence.
    std::vector<ObjectId> targets = child->indexedTargets;
    Unindex(child);
    for (ObjectId t : targets) Index(root, t);
    seq->AddChild(at, child);
    return true;
}

void TweenManager::Step(float dt, float unscaledDt) {
    {
        Busy busy(*this);
        size_t count = m_Active.size();  // tweens made while stepping wait for the next step
        for (size_t i = 0; i < count; ++i) {
            TweenCore* c = m_Slots[m_Active[i]].core.get();
            if (!c || c->killed || c->parent) continue;
            if (!c->TargetsAlive()) {  // paused ones too: a dead target's tween never lingers
                Drop(c, false);
                continue;
            }
            if (c->paused) continue;
            bool completed = false;
            // Callbacks are contained one by one; what else throws (a getter, a setter, a custom
            // ease) leaves the tween half-applied, so it stops, and the other tweens still step.
            if (!GuardedCall::Run("a tween", [&] { completed = c->Step(c->unscaled ? unscaledDt : dt); })) {
                Drop(c, false);
                continue;
            }
            if (completed && !c->killed) Drop(c, true);
        }
    }
    std::erase_if(m_Active, [this](uint32_t s) {
        const TweenCore* c = m_Slots[s].core.get();
        return !c || c->killed || c->parent;
    });
}

void TweenManager::Sweep() {
    // Freeing a tween runs destructors of captured state, which might start or kill tweens.
    while (!m_Dead.empty()) {
        auto dead = std::move(m_Dead);
        m_Dead.clear();
        for (uint32_t s : dead) {
            if (!m_Slots[s].core) continue;
            std::unique_ptr<TweenCore> gone = std::move(m_Slots[s].core);
            m_Slots[s].generation = 0;
            m_FreeSlots.push_back(s);
            gone.reset();
        }
    }
    if (m_Depth == 0)
        std::erase_if(m_Active, [this](uint32_t s) { return !m_Slots[s].core; });
}

int TweenManager::KillTweensOf(ObjectId target, bool complete) {
    auto it = m_ByTarget.find(target.Packed());
    if (it == m_ByTarget.end()) return 0;
    std::vector<uint32_t> slots = it->second;
    Busy busy(*this);
    int n = 0;
    for (uint32_t s : slots) {
        TweenCore* c = m_Slots[s].core.get();
        if (!c || c->killed) continue;
        Kill(c, complete);
        ++n;
    }
    return n;
}

bool TweenManager::IsTweening(ObjectId target) const {
    auto it = m_ByTarget.find(target.Packed());
    return it != m_ByTarget.end() && !it->second.empty();
}

int TweenManager::KillAll(bool complete) {
    std::vector<uint32_t> slots = m_Active;
    Busy busy(*this);
    int n = 0;
    for (uint32_t s : slots) {
        TweenCore* c = m_Slots[s].core.get();
        if (!c || c->killed || c->parent) continue;
        Kill(c, complete);
        ++n;
    }
    return n;
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (uint32_t s : m_Active) {
        const TweenCore* c = m_Slots[s].core.get();
        if (c && !c->killed && !c->parent) ++n;
    }
    return n;
}

}  // namespace Kestrune::Engine
