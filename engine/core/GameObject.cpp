/*
 * Maintains the scene tree: parent links, the active state derived from them, lookups, and
 * requests for destruction. The Runtime owns the objects and keeps the list of roots, so each
 * relinking here edits either a parent's child list or that root list. A change of SetActive or
 * SetParent flows into UpdateActiveInHierarchy, which walks down the subtree and enables or
 * disables components. Those steps run user callbacks that may alter the tree, so state is written
 * before they are called and checked again after.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace Kestrune::Engine {

GameObject::GameObject(Runtime& engine, std::string name, bool ui) : m_Engine(engine), m_Name(std::move(name)) {
    if (ui) {
        auto rect = std::make_unique<RectTransform>(*this);
        // m_Rect points at the same object that m_Transform owns, so UI code gets the rectangle
        // without a cast.
        m_Rect = rect.get();
        m_Transform = std::move(rect);
    } else {
        m_Transform = std::make_unique<Transform>(*this);
    }
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent, bool ui) {
    return Runtime::Current().NewObject(std::move(name), parent, ui);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner is set before the engine hears of the component, since component code reaches its
    // object through this pointer.
    raw->m_GameObject = this;
    // A component added to an object already marked for destruction is marked as well, so lookups
    // skip it.
    if (m_PendingDestroy) raw->m_PendingDestroy = true;
    m_Components.push_back(std::move(c));
    m_Engine.AddComponent(raw);
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active) return;
    m_ActiveSelf = active;
    // A root has no parent to ask and counts as being under an active one.
    UpdateActiveInHierarchy(m_Parent ? m_Parent->m_ActiveInHierarchy : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && m_ActiveSelf;
    // An unchanged result ends the walk here. A child switched off by its own flag stays off when
    // its parent comes on, and its subtree is not visited.
    if (now == m_ActiveInHierarchy) return;
    m_ActiveInHierarchy = now;
    // Lets the loops notice that a callback has destroyed this object, after which no member may
    // be touched.
    Ref<GameObject> self(this);
    // Index loops: callbacks may add components or children.
    for (size_t i = 0; i < m_Components.size(); ++i) {
        Component* c = m_Components[i].get();
        if (now)
            m_Engine.ActivateComponent(c);
        else if (c->m_EnabledCalled)
            c->DoDisable();
        // If a callback toggled this object, the nested call has already walked the subtree with
        // the newer state; going on would apply the stale one.
        if (!self.Get() || m_ActiveInHierarchy != now) return;
    }
    for (size_t i = 0; i < m_Children.size(); ++i) {
        m_Children[i]->UpdateActiveInHierarchy(m_ActiveInHierarchy);
        if (!self.Get() || m_ActiveInHierarchy != now) return;  // a child's callback destroyed or toggled us
    }
}

void GameObject::SendTransformChanged() {
    // This is a range loop, so a callback that added or removed components here would invalidate
    // it.
    for (const auto& c : m_Components) c->OnTransformChanged();
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    // The walk starts at the parent, so an object is not a child of itself.
    for (const GameObject* p = m_Parent; p; p = p->m_Parent)
        if (p == ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* parent, bool stays) {
    if (parent == m_Parent) return;
    if (parent && (parent == this || parent->IsChildOf(this))) return;  // would make a cycle
    // The world pose is read while the old parent is still linked; after relinking it would be
    // worked out from the new one.
    Vec3 pos = m_Transform->Position();
    Quat rot = m_Transform->Rotation();
    Vec3 scale = m_Transform->LossyScale();

    if (m_Parent)
        std::erase(m_Parent->m_Children, this);
    else
        std::erase(m_Engine.m_Roots, this);
    m_Parent = parent;
    if (parent)
        parent->m_Children.push_back(this);
    else
        m_Engine.m_Roots.push_back(this);
    m_Transform->Invalidate();

    if (stays) {
        Vec3 ps = parent ? parent->m_Transform->LossyScale() : Vec3::One();
        // Local scale is world scale over the parent's: world 2 under a parent of 4 gives 0.5. A
        // parent axis of zero gives 0 instead of a division by zero.
        auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
        m_Transform->SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
        m_Transform->SetRotation(rot);
        m_Transform->SetPosition(pos);
    }
    // Comes last because it can run callbacks, which then find the links and the transform already
    // settled.
    UpdateActiveInHierarchy(parent ? parent->m_ActiveInHierarchy : true);
}

int GameObject::SiblingIndex() const {
    const auto& list = m_Parent ? m_Parent->m_Children : m_Engine.m_Roots;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = m_Parent ? m_Parent->m_Children : m_Engine.m_Roots;
    // The object is taken out first, so index counts among the remaining siblings: moving A to 1
    // in A, B, C gives B, A, C.
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

// Any index past the end works, as SetSiblingIndex clamps it to the list size.
void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    // For "a/b" the first round looks for "a" and leaves "b"; the second finds no slash and leaves
    // nothing. Each round settles on the first live match and does not come back to try a later
    // sibling of the same name.
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* c : at->m_Children)
            if (!c->m_PendingDestroy && c->m_Name == part) {
                next = c;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // Still being at this object means the path was empty, which counts as not found.
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

GameObject* GameObject::FindInChildren(std::string_view name) const {
    for (auto* c : m_Children) {
        if (c->m_PendingDestroy) continue;
        // A child is tested before its own descendants, and those before the next sibling. A child
        // marked for destruction hides its whole subtree.
        if (c->m_Name == name) return c;
        if (auto* g = c->FindInChildren(name)) return g;
    }
    return nullptr;
}

void GameObject::Destroy(GameObject* object, float delay) {
    if (!object) return;
    Runtime& e = object->m_Engine;
    if (delay > 0) {
        // The object may be freed before the delay is over, so the callback holds a Ref and does
        // nothing when it has become null.
        Ref<GameObject> ref(object);
        e.GetScheduler().Invoke(delay, [ref] {
            if (GameObject* g = ref.Get()) g->m_Engine.ScheduleDestroy(g);
        });
        return;
    }
    e.ScheduleDestroy(object);
}

void GameObject::Destroy(Component* component) {
    if (component) component->m_GameObject->m_Engine.ScheduleDestroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Moved to the root level with its world pose kept, so it no longer hangs on a parent that a
    // scene load may remove.
    if (object->m_Parent) object->SetParent(nullptr, true);
    object->m_Persistent = true;
}

GameObject* GameObject::Find(std::string_view name) {
    // Scans the engine's whole object list on each call, so keep the result instead of searching
    // every frame.
    for (auto& g : Runtime::Current().m_Objects)
        if (!g->m_PendingDestroy && g->m_ActiveInHierarchy && g->m_Name == name) return g.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (auto& g : Runtime::Current().m_Objects)
        if (!g->m_PendingDestroy && g->m_ActiveInHierarchy && g->m_Tag == tag) return g.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto& g : Runtime::Current().m_Objects)
        if (!g->m_PendingDestroy && g->m_ActiveInHierarchy && g->m_Tag == tag) out.push_back(g.get());
    return out;
}

}  // namespace Kestrune::Engine
