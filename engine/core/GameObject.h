/*
 * Defines the scene node that ties a transform, child nodes and components together. A node owns
 * its transform and components, while parent and child links are plain pointers to objects the
 * engine owns. Components enter through AddComponent and Attach, and the typed lookups find them
 * again by dynamic_cast. Destruction is deferred: an object or component is first marked, lookups
 * by type then pass over marked components, and the memory goes later. A raw pointer therefore
 * outlives the Destroy call but not the frame.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Kestrune::Engine {

class Component;
class Runtime;

// A node of the scene: name, tag, layer, active flag, a transform, children and components.
// Objects are created through the engine and freed by it; hold them by Ref across frames.
class GameObject : public Object {
public:
    ~GameObject() override;

    // Creates an object in the current engine's scene. A UI object gets a RectTransform.
    static GameObject* Create(std::string name, GameObject* parent = nullptr, bool ui = false);
    static GameObject* CreateUI(std::string name, GameObject* parent) { return Create(std::move(name), parent, true); }

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_Tag == tag; }
    int Layer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }

    // This is the object's own switch; ActiveInHierarchy also needs every ancestor to be switched
    // on.
    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyed() const { return m_PendingDestroy; }

    Transform& GetTransform() const { return *m_Transform; }
    // Null unless the object was created as a UI object.
    RectTransform* GetRectTransform() const { return m_Rect; }

    GameObject* Parent() const { return m_Parent; }
    // This is the live list, so reparenting or reordering while iterating over it invalidates the
    // iteration.
    const std::vector<GameObject*>& Children() const { return m_Children; }
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // A direct child by name, or a path "a/b/c"; null when absent.
    GameObject* FindChild(std::string_view nameOrPath) const;
    // First descendant (depth first) with this name.
    GameObject* FindInChildren(std::string_view name) const;
    bool IsChildOf(const GameObject* ancestor) const;

    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        // The pointer is taken before the move, because Attach hands ownership to this object.
        // Callers may use it but must not delete it.
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        // The cast also matches base classes and interfaces, so T need not be the exact type. With
        // several matches, the one added first wins.
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object cuts off its whole subtree unless includeInactive is set. The object
        // itself is searched before its children, depth first.
        if (!includeInactive && !m_ActiveInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : m_Children)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        // The search begins with this object, not its parent, and ignores active flags.
        for (const GameObject* g = this; g; g = g->m_Parent)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    // Unlike the typed lookups, this list still contains components marked for destruction.
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }

    // Marks the object and its subtree for destruction at the end of the frame (or after a delay).
    static void Destroy(GameObject* object, float delaySeconds = 0);
    // Removes one component and leaves its object in place; null is ignored.
    static void Destroy(Component* component);
    // Keeps a root object alive across scene loads.
    static void DontDestroyOnLoad(GameObject* object);
    bool PersistsAcrossScenes() const { return m_Persistent; }

    static GameObject* Find(std::string_view name);  // active objects only
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    // The constructor is private, so new objects come from these friends; Create goes through
    // Runtime::NewObject.
    friend class Runtime;
    friend class Component;
    friend class Transform;
    GameObject(Runtime& engine, std::string name, bool ui);

    void SendTransformChanged();

    void Attach(std::unique_ptr<Component> c);
    void UpdateActiveInHierarchy(bool parentActive);
    // Appends to one shared vector down the recursion, parents before children, with the inactive
    // test repeated at each level.
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_ActiveInHierarchy) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto* ch : m_Children) ch->CollectInChildren<T>(out, includeInactive);
    }

    Runtime& m_Engine;
    std::string m_Name;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    // Cached result of the parent's state combined with m_ActiveSelf. UpdateActiveInHierarchy
    // keeps it current, so reading it needs no walk up the tree.
    bool m_ActiveInHierarchy = true;
    bool m_PendingDestroy = false;
    bool m_Persistent = false;
    std::unique_ptr<Transform> m_Transform;
    // Alias of m_Transform for UI objects; it does not own anything.
    RectTransform* m_Rect = nullptr;
    GameObject* m_Parent = nullptr;
    // Order here is sibling order, as used by SiblingIndex and the searches.
    std::vector<GameObject*> m_Children;
    std::vector<std::unique_ptr<Component>> m_Components;
    size_t m_EngineIndex = 0;
};

}  // namespace Kestrune::Engine

namespace Kestrune::Engine {
// Defined down here because the body needs GameObject to be a complete type, which it is not
// inside Component.h.
template <typename T>
T* Component::GetComponent() const {
    return m_GameObject->GetComponent<T>();
}
}  // namespace Kestrune::Engine
