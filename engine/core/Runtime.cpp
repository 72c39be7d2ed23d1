/*
 * Drives the engine: Step advances the clocks, runs due delayed calls, gives waiting components
 * their Start and then their Update, and calls the services at each phase. Destruction takes two
 * steps: objects and components are marked and queued, then FlushDestroyed frees them near the end
 * of the frame, or at once between frames unless a DestroyHold is open. Scene loads are deferred
 * in the same way, and clear the old objects through the same queue before the builder runs. The
 * queues hold Ref handles, so an entry whose object died meanwhile resolves to null and is
 * skipped.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Kestrune::Engine {
namespace {
// Head of a chain of live engines linked through m_Previous; Step and DoLoadScene swap it for a
// while and put it back.
Runtime* g_Current = nullptr;

// Closes the scope from its destructor, so the depth stays balanced even when a builder throws.
struct ConstructionScope {
    Runtime& e;
    explicit ConstructionScope(Runtime& engine) : e(engine) { e.BeginConstruction(); }
    ~ConstructionScope() { e.EndConstruction(); }
};
}  // namespace

// Runs one life-cycle callback; an exception is reported, never thrown into the frame loop.
#define KESTRUNE_GUARDED(engine, call)                                      \
    do {                                                                    \
        try {                                                               \
            call;                                                           \
        } catch (const std::exception& ex) {                                \
            (engine).ReportError(std::string("uncaught exception: ") + ex.what()); \
        } catch (...) {                                                     \
            (engine).ReportError("uncaught exception of unknown type");     \
        }                                                                   \
    } while (0)

Runtime::Runtime(EngineOptions options) : m_Options(std::move(options)) {
    uint64_t seed = m_Options.seeded
                        ? m_Options.seed
                        : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    m_Random.Seed(seed);
    m_Previous = g_Current;
    g_Current = this;
}

Runtime::~Runtime() {
    m_ShuttingDown = true;
    Runtime* saved = g_Current;
    g_Current = this;  // objects may look up the engine while they are torn down
    DestroyAllNow();
    // Cancelled after the objects are gone, so calls that their OnDestroy added are dropped too.
    // Services go last because teardown callbacks may still use them.
    m_Scheduler.CancelAll();
    while (!m_Services.empty()) m_Services.pop_back();  // owned ones in the reverse order of their creation
    g_Current = (saved == this) ? m_Previous : saved;
    // An engine made after this one and still alive must not fall back to it once it is gone.
    for (Runtime* r = g_Current; r; r = r->m_Previous)
        if (r->m_Previous == this) {
            // With engines A, B, C made in that order, destroying B while C is current makes C
            // point back to A.
            r->m_Previous = m_Previous;
            break;
        }
}

Runtime& Runtime::Current() {
    if (!g_Current) {
        std::fprintf(stderr, "kestrune: no engine is running\n");
        std::terminate();
    }
    return *g_Current;
}

bool Runtime::HasCurrent() { return g_Current != nullptr; }

// If the hook itself throws, the message falls through to stderr, so it is not lost and nothing
// escapes into the frame loop.
void Runtime::ReportError(const std::string& what) {
    if (OnUncaughtError) {
        try {
            OnUncaughtError(what);
            return;
        } catch (...) {
        }
    }
    std::fprintf(stderr, "kestrune: %s\n", what.c_str());
}

void Runtime::RunPhase(FramePhase phase) {
    // Services may be created while a phase runs; index so the vector can grow.
    for (size_t i = 0; i < m_Services.size(); ++i) {
        EngineService* s = m_Services[i].service;
        KESTRUNE_GUARDED(*this, s->OnPhase(phase));
    }
}

void Runtime::Step(float dt) {
    if (dt < 0) dt = 0;
    Runtime* saved = g_Current;
    g_Current = this;
    m_InFrame = true;
    m_Time.unscaledDelta = dt;
    // Only the scaled clock follows timeScale: a dt of 0.02 at scale 0.5 gives delta 0.01 and
    // unscaledDelta 0.02.
    m_Time.delta = dt * m_Time.timeScale;
    m_Time.time += m_Time.delta;
    m_Time.unscaledTime += dt;
    ++m_Time.frameCount;

    RunPhase(FramePhase::Input);

    KESTRUNE_GUARDED(*this, m_Scheduler.RunDue(m_Time.time, m_Time.unscaledTime));
    RunPhase(FramePhase::Scheduled);

    // The queue is taken out first, so a component enabled by another's Start lands in the new
    // queue and starts next frame.
    auto starting = std::move(m_StartQueue);
    m_StartQueue.clear();
    for (auto& ref : starting) {
        Component* c = ref.Get();
        if (!c) continue;
        // Cleared before the checks below: QueueStart ignores a component whose flag is set, so
        // one skipped here while disabled could otherwise never be queued again.
        c->m_InStartQueue = false;
        if (c->m_Started || c->m_PendingDestroy || !c->m_EnabledCalled) continue;  // re-queued on enable
        c->m_Started = true;
        KESTRUNE_GUARDED(*this, c->Start());
    }

    // Components added during this loop wait for their Start next frame.
    size_t count = m_Components.size();
    for (size_t i = 0; i < count && i < m_Components.size(); ++i) {
        Component* c = m_Components[i];
        if (c->m_Started && c->m_EnabledCalled && !c->m_PendingDestroy) KESTRUNE_GUARDED(*this, c->Update());
    }
    RunPhase(FramePhase::Update);
    RunPhase(FramePhase::LateUpdate);
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Physics);

    FlushDestroyed();
    if (!m_PendingScene.empty()) {
        // The pending name is emptied before the load. A builder that calls LoadScene is still
        // inside the frame, so its request is stored and served at the end of the next one.
        std::string name = std::exchange(m_PendingScene, {});
        DoLoadScene(name, std::exchange(m_PendingArguments, {}));
    }
    RunPhase(FramePhase::EndOfFrame);
    m_InFrame = false;
    // Rendering runs with m_InFrame already false, so a destroy or scene load requested here acts
    // at once instead of waiting for a frame's end.
    RunPhase(FramePhase::Render);
    g_Current = saved;
}

// ---- objects and components

GameObject* Runtime::NewObject(std::string name, GameObject* parent, bool ui) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), ui));
    GameObject* g = owned.get();
    g->m_EngineIndex = m_Objects.size();
    m_Objects.push_back(std::move(owned));
    // A parent already marked for destruction is not used: the new object becomes a root and is
    // not freed along with it.
    if (parent && !parent->m_PendingDestroy) {
        g->m_Parent = parent;
        parent->m_Children.push_back(g);
        g->m_ActiveInHierarchy = parent->m_ActiveInHierarchy;
    } else {
        m_Roots.push_back(g);
    }
    return g;
}

void Runtime::AddComponent(Component* c) {
    c->m_EngineIndex = m_Components.size();
    m_Components.push_back(c);
    if (m_ConstructionDepth > 0)
        m_ConstructionPending.emplace_back(c);
    else
        ActivateComponent(c);
}

// Safe to call repeatedly: m_Awoken limits Awake to one call, and m_EnabledCalled keeps OnEnable
// from running again while it is set. Both flags are set before their callback, so a nested
// activation does not repeat it. An inactive object leaves the component untouched for a later
// call.
void Runtime::ActivateComponent(Component* c) {
    if (c->m_PendingDestroy) return;
    if (m_ConstructionDepth > 0) {
        m_ConstructionPending.emplace_back(c);
        return;
    }
    Ref<Component> ref(c);
    GameObject& g = *c->m_GameObject;
    if (!g.m_ActiveInHierarchy) return;
    if (!c->m_Awoken) {
        c->m_Awoken = true;
        {
            DestroyHold hold(*this);
            KESTRUNE_GUARDED(*this, c->Awake());
        }
        if (!ref.Get()) return;  // Awake destroyed it between frames: freed once it returned
    }
    // Checked afresh because Awake may have disabled the component, deactivated its object or,
    // inside a frame, marked it for destruction without freeing it.
    if (c->m_Enabled && !c->m_EnabledCalled && g.m_ActiveInHierarchy && !c->m_PendingDestroy) {
        c->m_EnabledCalled = true;
        {
            DestroyHold hold(*this);
            KESTRUNE_GUARDED(*this, c->OnEnable());
        }
        if (!ref.Get()) return;
        QueueStart(c);
    }
}

void Runtime::QueueStart(Component* c) {
    if (c->m_Started || c->m_InStartQueue) return;
    c->m_InStartQueue = true;
    m_StartQueue.emplace_back(c);
}

void Runtime::BeginConstruction() { ++m_ConstructionDepth; }

void Runtime::EndConstruction() {
    if (m_ConstructionDepth == 0) return;
    if (--m_ConstructionDepth > 0) return;
    // The depth is already 0 here, so components added by these Awake calls activate immediately.
    // The others activate in the order they were added.
    auto pending = std::move(m_ConstructionPending);
    m_ConstructionPending.clear();
    for (auto& ref : pending)
        if (Component* c = ref.Get()) ActivateComponent(c);
}

// Only the top of the subtree is queued; FreeObject collects the descendants itself.
void Runtime::MarkForDestroy(GameObject* g) {
    if (g->m_PendingDestroy) return;
    // Mark the whole subtree so updates and finds skip it for the rest of the frame.
    std::vector<GameObject*> stack{g};
    while (!stack.empty()) {
        GameObject* x = stack.back();
        stack.pop_back();
        x->m_PendingDestroy = true;
        for (auto& c : x->m_Components) c->m_PendingDestroy = true;
        for (auto* ch : x->m_Children) stack.push_back(ch);
    }
    m_DestroyObjects.emplace_back(g);
}

void Runtime::ScheduleDestroy(GameObject* g) {
    MarkForDestroy(g);
    if (!m_InFrame) FlushDestroyed();
}

void Runtime::ScheduleDestroy(Component* c) {
    if (c->m_PendingDestroy) return;
    c->m_PendingDestroy = true;
    m_DestroyComponents.emplace_back(c);
    if (!m_InFrame) FlushDestroyed();
}

// Inside a frame, Step does this work at its end. Between frames the outermost hold frees what was
// queued first, then runs a scene load that was requested during the callback.
void Runtime::ReleaseDestroyHold() {
    if (--m_DestroyHolds > 0 || m_InFrame) return;
    if (!m_DestroyComponents.empty() || !m_DestroyObjects.empty()) FlushDestroyed();
    if (!m_PendingScene.empty()) DoLoadScene(std::exchange(m_PendingScene, {}), std::exchange(m_PendingArguments, {}));
}

void Runtime::RemoveComponent(Component* c) {
    if (c->m_EnabledCalled) c->DoDisable();
    if (c->m_Awoken) KESTRUNE_GUARDED(*this, c->OnDestroy());
    auto dropped = std::move(c->m_EnabledSubscriptions);  // unsubscribing may subscribe again
    c->m_EnabledSubscriptions.clear();
    dropped.clear();
    size_t i = c->m_EngineIndex;
    // Swap-and-pop: removing index 1 of 4 moves the component at 3 into slot 1 and updates its
    // stored index. Update order therefore changes after a removal.
    if (i < m_Components.size() && m_Components[i] == c) {
        m_Components[i] = m_Components.back();
        m_Components[i]->m_EngineIndex = i;
        m_Components.pop_back();
    }
}

// Works in stages: the whole subtree is disabled, then each component gets OnDestroy, and only
// then is memory released, so these callbacks can still reach sibling components and child
// objects.
void Runtime::FreeObject(GameObject* root) {
    // Pre-order list of the subtree.
    std::vector<GameObject*> all{root};
    for (size_t i = 0; i < all.size(); ++i)
        for (auto* ch : all[i]->m_Children) all.push_back(ch);
    for (auto* g : all)
        for (size_t k = 0; k < g->m_Components.size(); ++k)  // OnDisable may add components
            if (g->m_Components[k]->m_EnabledCalled) g->m_Components[k]->DoDisable();
    for (auto* g : all)
        for (size_t k = 0; k < g->m_Components.size(); ++k) RemoveComponent(g->m_Components[k].get());

    if (GameObject* p = root->m_Parent)
        std::erase(p->m_Children, root);
    else
        std::erase(m_Roots, root);
    root->m_Parent = nullptr;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        GameObject* g = *it;
        g->m_Children.clear();
        size_t i = g->m_EngineIndex;
        std::unique_ptr<GameObject> owned = std::move(m_Objects[i]);
        // The slot was just emptied by the move above. If it is also the last one, there is no
        // object to relocate, and writing its index would dereference null.
        if (i + 1 != m_Objects.size()) {
            m_Objects[i] = std::move(m_Objects.back());
            m_Objects[i]->m_EngineIndex = i;
        }
        m_Objects.pop_back();
        owned.reset();
    }
}

void Runtime::FlushDestroyed() {
    if (m_DestroyHolds > 0) return;  // the outermost hold flushes when it ends
    // Also makes a nested FlushDestroyed return at once, so callbacks only add to the queues.
    ++m_DestroyHolds;                 // OnDestroy may destroy more: the loop below takes it
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!m_DestroyComponents.empty() || !m_DestroyObjects.empty()) {
        auto comps = std::move(m_DestroyComponents);
        m_DestroyComponents.clear();
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c) continue;
            GameObject& g = *c->m_GameObject;
            if (g.m_PendingDestroy) continue;  // goes with its object
            RemoveComponent(c);
            auto& list = g.m_Components;
            // Looked up after RemoveComponent, since its callbacks may have changed the list.
            // Erasing the entry is what frees the component.
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        auto objs = std::move(m_DestroyObjects);
        m_DestroyObjects.clear();
        for (auto& ref : objs) {
            GameObject* g = ref.Get();
            if (!g) continue;
            FreeObject(g);
        }
    }
    --m_DestroyHolds;
}

void Runtime::DestroyAllNow() {
    FlushDestroyed();
    // OnDestroy may create new roots, hence several passes; the limit of 8 stops objects that keep
    // recreating themselves from looping forever.
    for (int pass = 0; pass < 8 && !m_Roots.empty(); ++pass) {
        auto roots = m_Roots;
        for (auto* g : roots) ScheduleDestroy(g);
        FlushDestroyed();
    }
}

bool Runtime::Visible(Component* c, bool includeInactive) const {
    return !c->m_PendingDestroy && (includeInactive || c->m_GameObject->m_ActiveInHierarchy);
}

// ---- scenes and templates

void Runtime::RegisterScene(const std::string& name, std::function<void()> builder) {
    m_SceneBuilders[name] = std::move(builder);
}

// An unknown name is reported at once and leaves the current scene alone. If several loads are
// requested before one runs, the last wins.
void Runtime::LoadScene(const std::string& name, std::any arguments) {
    if (!HasScene(name)) {
        ReportError("no scene named \"" + name + "\"");
        return;
    }
    if (m_InFrame || m_DestroyHolds > 0) {
        m_PendingScene = name;
        m_PendingArguments = std::move(arguments);
    } else {
        DoLoadScene(name, std::move(arguments));
    }
}

void Runtime::DoLoadScene(const std::string& name, std::any arguments) {
    // Builders and their components reach "the current engine": this one, while it loads.
    struct Current {
        Runtime* saved;
        explicit Current(Runtime* e) : saved(g_Current) { g_Current = e; }
        ~Current() { g_Current = saved; }
    } current(this);
    for (size_t i = 0; i < m_Services.size(); ++i) KESTRUNE_GUARDED(*this, m_Services[i].service->OnSceneUnload());
    FlushDestroyed();
    auto roots = m_Roots;
    for (auto* g : roots)
        if (!g->m_Persistent) MarkForDestroy(g);
    FlushDestroyed();
    // Set only after the old objects are freed, so their OnDestroy still reads the old scene's
    // name and arguments.
    m_ActiveScene = name;
    m_SceneArguments = std::move(arguments);
    {
        // Components wake when this scope closes, before OnSceneLoaded is raised. A builder that
        // throws is reported, and whatever it had built still activates.
        ConstructionScope scope(*this);
        KESTRUNE_GUARDED(*this, m_SceneBuilders[name]());
    }
    OnSceneLoaded.Raise(name);
}

void Runtime::RegisterTemplate(const std::string& name, ObjectTemplate tmpl) { m_Templates[name] = std::move(tmpl); }

GameObject* Runtime::Instantiate(const std::string& name, GameObject* parent) {
    auto it = m_Templates.find(name);
    if (it == m_Templates.end()) {
        ReportError("no object template named \"" + name + "\"");
        return nullptr;
    }
    return Instantiate(it->second, parent);
}

GameObject* Runtime::Instantiate(const ObjectTemplate& tmpl, GameObject* parent) {
    // Unless an outer scope is open, the new components get Awake and OnEnable before the caller
    // receives the object.
    ConstructionScope scope(*this);
    return tmpl(parent);
}

// ---- Time

float Time::DeltaTime() { return Runtime::Current().GetTime().delta; }
float Time::UnscaledDeltaTime() { return Runtime::Current().GetTime().unscaledDelta; }
double Time::TimeSinceStart() { return Runtime::Current().GetTime().time; }
double Time::UnscaledTimeSinceStart() { return Runtime::Current().GetTime().unscaledTime; }
float Time::TimeScale() { return Runtime::Current().GetTime().timeScale; }
// A negative scale becomes 0, which stops scaled time while the unscaled clock runs on.
void Time::SetTimeScale(float s) { Runtime::Current().GetTime().timeScale = std::max(0.0f, s); }
int Time::TargetFrameRate() { return Runtime::Current().GetTime().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Runtime::Current().GetTime().targetFrameRate = fps; }
uint64_t Time::FrameCount() { return Runtime::Current().GetTime().frameCount; }

}  // namespace Kestrune::Engine
