#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace Kestrune::Engine {

class GameObject;
class Component;

// The stages of one frame, in order.
enum class FramePhase { Input, Scheduled, Update, LateUpdate, Tweens, Physics, EndOfFrame, Render };

// A subsystem of the engine layer (tweens, physics, HTTP, input, rendering...). Created on first
// use through Runtime::Service<T>() and called at every phase of every frame.
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual void OnPhase(FramePhase) {}
    // The scene is about to be replaced.
    virtual void OnSceneUnload() {}
};

// A function that builds an object tree under a parent; what an editor would author as a prefab.
using ObjectTemplate = std::function<GameObject*(GameObject* parent)>;

struct EngineOptions {
    std::filesystem::path dataDir;  // empty: none
    uint64_t seed = 0;
    bool seeded = false;  // false: seed from the system clock
};

// The running engine (its runtime): objects, the frame loop, time, randomness, delayed calls, scenes, services.
// Single main thread. One engine is current at a time.
class Runtime {
public:
    explicit Runtime(EngineOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    // Runs one frame of `deltaSeconds` (unscaled).
    void Step(float deltaSeconds);
    bool InFrame() const { return m_InFrame; }
    const EngineOptions& Options() const { return m_Options; }

    TimeState& GetTime() { return m_Time; }
    RandomSource& GetRandom() { return m_Random; }
    Scheduler& GetScheduler() { return m_Scheduler; }

    template <typename T>
    T& Service() {
        auto key = std::type_index(typeid(T));
        for (auto& [k, s] : m_Services)
            if (k == key) return static_cast<T&>(*s);
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        m_Services.emplace_back(key, std::move(owned));
        return ref;
    }
    template <typename T>
    T* FindService() {
        auto key = std::type_index(typeid(T));
        for (auto& [k, s] : m_Services)
            if (k == key) return static_cast<T*>(s.get());
        return nullptr;
    }

    // ---- scenes
    void RegisterScene(const std::string& name, std::function<void()> builder);
    bool HasScene(const std::string& name) const { return m_SceneBuilders.count(name) > 0; }
    // Replaces the loaded scene. Inside a frame the load happens at the end of that frame.
    void LoadScene(const std::string& name);
    const std::string& ActiveScene() const { return m_ActiveScene; }
    Event<const std::string&> OnSceneLoaded;

    // ---- templates
    void RegisterTemplate(const std::string& name, ObjectTemplate tmpl);
    GameObject* Instantiate(const std::string& templateName, GameObject* parent = nullptr);
    GameObject* Instantiate(const ObjectTemplate& tmpl, GameObject* parent = nullptr);
    // While a construction scope is open, new components wait for their Awake/OnEnable until
    // the outermost scope closes, so builders can wire a whole tree first.
    void BeginConstruction();
    void EndConstruction();

    // ---- objects
    const std::vector<GameObject*>& Roots() const { return m_Roots; }
    size_t ObjectCount() const { return m_Objects.size(); }
    size_t ComponentCount() const { return m_Components.size(); }
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : m_Components)
            if (auto* t = dynamic_cast<T*>(c); t && Visible(c, includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : m_Components)
            if (auto* t = dynamic_cast<T*>(c); t && Visible(c, includeInactive)) out.push_back(t);
        return out;
    }
    // Destroys every object now (used when the engine shuts down).
    void DestroyAllNow();

    // Hook for unexpected errors caught at frame boundaries (set by the game to its logger).
    std::function<void(const std::string&)> OnUncaughtError;
    void ReportError(const std::string& what);

private:
    friend class GameObject;
    friend class Component;

    GameObject* NewObject(std::string name, GameObject* parent, bool ui);
    void AddComponent(Component* c);
    void ActivateComponent(Component* c);  // Awake and OnEnable as the object's state allows
    void QueueStart(Component* c);
    void MarkForDestroy(GameObject* g);
    void ScheduleDestroy(GameObject* g);
    void ScheduleDestroy(Component* c);
    void FlushDestroyed();
    // While a life-cycle callback runs between frames, destruction waits for it to return, so
    // a component that destroys its own object never has its memory freed under its feet.
    struct DestroyHold {
        Runtime& e;
        explicit DestroyHold(Runtime& engine) : e(engine) { ++e.m_DestroyHolds; }
        ~DestroyHold() { e.ReleaseDestroyHold(); }
        DestroyHold(const DestroyHold&) = delete;
        DestroyHold& operator=(const DestroyHold&) = delete;
    };
    void ReleaseDestroyHold();
    void FreeObject(GameObject* g);
    void RemoveComponent(Component* c);
    void DoLoadScene(const std::string& name);
    void RunPhase(FramePhase phase);
    bool Visible(Component* c, bool includeInactive) const;

    EngineOptions m_Options;
    TimeState m_Time;
    RandomSource m_Random;
    Scheduler m_Scheduler;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>> m_Services;

    std::vector<std::unique_ptr<GameObject>> m_Objects;
    std::vector<GameObject*> m_Roots;
    std::vector<Component*> m_Components;
    std::vector<Ref<Component>> m_StartQueue;
    std::vector<Ref<GameObject>> m_DestroyObjects;
    std::vector<Ref<Component>> m_DestroyComponents;
    std::vector<Ref<Component>> m_ConstructionPending;
    int m_ConstructionDepth = 0;
    int m_DestroyHolds = 0;

    std::map<std::string, std::function<void()>> m_SceneBuilders;
    std::map<std::string, ObjectTemplate> m_Templates;
    std::string m_ActiveScene;
    std::string m_PendingScene;
    bool m_InFrame = false;
    bool m_ShuttingDown = false;
    Runtime* m_Previous = nullptr;
};

}  // namespace Kestrune::Engine
