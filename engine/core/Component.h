#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Kestrune::Engine {

class GameObject;
class Transform;
class Collider2D;
class Runtime;

// Base of all behaviour attached to a game object. Life-cycle:
//   Awake      once, when the object is first active in the hierarchy (even if this is disabled)
//   OnEnable   each time it becomes active and enabled
//   Start      once, before its first Update, after every Awake of the same scene load
//   Update     every frame while active and enabled
//   OnDisable  each time it stops being active and enabled (also before destruction)
//   OnDestroy  once, when it is freed at the end of the frame (only if it had awoken)
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *m_GameObject; }
    Transform& GetTransform() const;

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return m_PendingDestroy; }

    // Changes each time the component is disabled or destroyed; lets a routine started while
    // enabled tell that its owner went away in between.
    uint32_t EnableEpoch() const { return m_EnableEpoch; }

    // Keeps a subscription until this component is next disabled or destroyed.
    void ListenWhileEnabled(Subscription subscription) { m_EnabledSubscriptions.push_back(std::move(subscription)); }

    template <typename T>
    T* GetComponent() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Trigger notifications from the physics layer.
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    // The object's world transform may have changed (only for objects whose transform was asked
    // to NotifyChanges). Called while the change is being made: note it, change nothing.
    virtual void OnTransformChanged() {}

private:
    friend class GameObject;
    friend class Runtime;

    void DoDisable();

    GameObject* m_GameObject = nullptr;
    std::vector<Subscription> m_EnabledSubscriptions;
    uint32_t m_EnableEpoch = 0;
    size_t m_EngineIndex = 0;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_EnabledCalled = false;  // OnEnable ran and OnDisable has not
    bool m_InStartQueue = false;
    bool m_PendingDestroy = false;
};

}  // namespace Kestrune::Engine

// Component::GetComponent is defined in GameObject.h, which every user of components includes.
#include "engine/core/GameObject.h"
