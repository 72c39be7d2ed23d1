#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GuardedCall.h"

namespace Kestrune::Engine {

// The listener list of a button or field (what an editor wires in the inspector). Listeners stay
// until removed; Subscribe gives a scoped one instead (hand it to Component::ListenWhileEnabled).
// Invoke calls a snapshot, so listeners may add or remove listeners while it runs; a listener that
// throws is reported and the others still run.
template <typename... Args>
class CallbackList {
public:
    using Fn = std::function<void(Args...)>;

    int AddListener(Fn fn) {
        int id = ++m_NextId;
        m_State->entries.push_back(std::make_shared<Entry>(Entry{id, std::move(fn)}));
        return id;
    }
    void RemoveListener(int id) {
        for (auto& e : m_State->entries)
            if (e->id == id) e->removed = true;
        std::erase_if(m_State->entries, [&](const auto& e) { return e->id == id; });
    }
    void RemoveAllListeners() {
        for (auto& e : m_State->entries) e->removed = true;
        m_State->entries.clear();
    }
    [[nodiscard]] Subscription Subscribe(Fn fn) {
        int id = AddListener(std::move(fn));
        std::weak_ptr<State> weak = m_State;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) {
                for (auto& e : s->entries)
                    if (e->id == id) e->removed = true;
                std::erase_if(s->entries, [&](const auto& e) { return e->id == id; });
            }
        });
    }
    void Invoke(Args... args) const {
        auto snapshot = m_State->entries;
        for (auto& e : snapshot)
            if (!e->removed) GuardedCall::Run("a UI callback", e->fn, args...);
    }
    size_t Count() const { return m_State->entries.size(); }

private:
    struct Entry {
        int id;
        Fn fn;
        bool removed = false;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
    };
    std::shared_ptr<State> m_State = std::make_shared<State>();
    int m_NextId = 0;
};

}  // namespace Kestrune::Engine
