#pragma once
#include <any>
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
        if (T* found = FindService<T>()) return *found;
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        m_Services.push_back({std::type_index(typeid(T)), &ref, std::move(owned)});
        return ref;
    }
    template <typename T>
    T* FindService() {
        auto key = std::type_index(typeid(T));
        for (auto& slot : m_Services)
            if (slot.key == key) return static_cast<T*>(slot.service);
        return nullptr;
    }
    // A service the host owns and lends to this engine (one that outlives engines); it replaces
    // one of the same type and is never destroyed here.
    template <typename T>
    void Provide(T& service) {
        Withdraw<T>();
        m_Services.push_back({std::type_index(typeid(T)), &service, nullptr});
    }
    // Forgets a lent service (its owner is going); an owned one is destroyed.
    template <typename T>
    void Withdraw() {
        auto key = std::type_index(typeid(T));
        for (size_t i = 0; i < m_Services.size(); ++i)
            if (m_Services[i].key == key) {
                m_Services.erase(m_Services.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }

    // ---- scenes
    void RegisterScene(const std::string& name, std::function<void()> builder);
    bool HasScene(const std::string& name) const { return m_SceneBuilders.count(name) > 0; }
    // Replaces the loaded scene. Inside a frame the load happens at the end of that frame.
    // `arguments` travel with the load: the new scene's builder and components read them
    // (SceneArgument<T>) for as long as that scene is loaded.
    void LoadScene(const std::string& name, std::any arguments = {});
    const std::string& ActiveScene() const { return m_ActiveScene; }
    const std::any& SceneArguments() const { return m_SceneArguments; }
    // For a scene that takes what its load handed it (once).
    std::any& SceneArguments() { return m_SceneArguments; }
    // The loaded scene's arguments when they are a T; null otherwise.
    template <typename T>
    const T* SceneArgument() const {
        return std::any_cast<T>(&m_SceneArguments);
    }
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
    void DoLoadScene(const std::string& name, std::any arguments);
    void RunPhase(FramePhase phase);
    bool Visible(Component* c, bool includeInactive) const;

    EngineOptions m_Options;
    TimeState m_Time;
    RandomSource m_Random;
    Scheduler m_Scheduler;
    struct ServiceSlot {
        std::type_index key;
        EngineService* service;
        std::unique_ptr<EngineService> owned;  // null for a lent service
    };
    std::vector<ServiceSlot> m_Services;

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
    std::any m_PendingArguments;
    std::any m_SceneArguments;
    bool m_InFrame = false;
    bool m_ShuttingDown = false;
    Runtime* m_Previous = nullptr;
};

}  // namespace Kestrune::Engine
