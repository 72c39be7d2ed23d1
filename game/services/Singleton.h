#pragma once
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/GameObject.h"

namespace Kestrune {

namespace SingletonDetail {
// True on the thread that started the process (scene objects are made there only).
bool OnMainThread();
// "FirebaseInit" for Kestrune::FirebaseInit: the type's own name, without namespaces.
std::string TypeName(const std::type_info& type);
}  // namespace SingletonDetail

// A component of which one instance exists. Instance() finds or makes it; a later component of
// the same type (another scene bringing its own) removes its whole object when it wakes.
//
// Derived classes that override the creation hook (Awake) start it with
//     if (!ClaimInstance()) return;
// and touch nothing after a false: outside a frame the duplicate is freed on the spot.
template <typename T>
class Singleton : public Engine::Component {
public:
    // Set in the scene: the instance survives scene loads (taken from its parent first).
    bool DontDestroy = false;

    // The one instance of T. Made on demand on the main thread; from other threads the existing
    // instance or null (scene objects are made on the main thread only).
    static T* Instance() {
        std::lock_guard lock(m_Lock);
        const bool mainThread = SingletonDetail::OnMainThread();
        // Only the main thread may look at the destruction mark; others take what is there.
        if (m_Instance && (!mainThread || !m_Instance->IsDestroyed())) return static_cast<T*>(m_Instance);
        if (!mainThread || !Engine::Runtime::HasCurrent()) return nullptr;
        m_Instance = nullptr;  // one on its way out (destroyed this frame) no longer counts
        Engine::Runtime& engine = Engine::Runtime::Current();
        if (T* found = engine.FindObjectOfType<T>()) {
            m_Instance = found;
            return found;
        }
        auto* object = Engine::GameObject::Create(SingletonDetail::TypeName(typeid(T)));
        T* made = object->AddComponent<T>();
        // Inside a scene build Awake comes later; claim the place now so no second one is made.
        m_Instance = made;
        return made;
    }

    // Whether this component is the instance (false for a duplicate that removes itself).
    bool IsInstance() const {
        std::lock_guard lock(m_Lock);
        return m_Instance == this;
    }

    ~Singleton() override {
        std::lock_guard lock(m_Lock);
        if (m_Instance == this) m_Instance = nullptr;
    }

protected:
    // The creation hook.
    void Awake() override { ClaimInstance(); }

    // Becomes the instance when there is none yet (true), or removes this duplicate's object (false).
    bool ClaimInstance() {
        std::lock_guard lock(m_Lock);
        // An instance destroyed earlier in this frame is gone at its end: the newcomer takes over.
        if (m_Instance == nullptr || m_Instance == this || m_Instance->IsDestroyed()) {
            m_Instance = this;
            if (DontDestroy) Engine::GameObject::DontDestroyOnLoad(&GetGameObject());
            return true;
        }
        Engine::GameObject::Destroy(&GetGameObject());
        return false;
    }

private:
    // Held as the base type: the destructor compares it after T's part is already gone.
    static inline Singleton* m_Instance = nullptr;
    // Recursive: Instance() adds the component under the lock, and its Awake takes it again.
    static inline std::recursive_mutex m_Lock;
};

}  // namespace Kestrune
