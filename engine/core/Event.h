#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/GuardedCall.h"

namespace Kestrune::Engine {

// Scoped handle of one event subscription; dropping it unsubscribes.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : m_Cancel(std::move(cancel)) {}
    Subscription(Subscription&& o) noexcept : m_Cancel(std::exchange(o.m_Cancel, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Unsubscribe();
            m_Cancel = std::exchange(o.m_Cancel, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Unsubscribe(); }

    void Unsubscribe() {
        if (auto c = std::exchange(m_Cancel, nullptr)) c();
    }
    bool Active() const { return static_cast<bool>(m_Cancel); }

private:
    std::function<void()> m_Cancel;
};

// A static event: a list of callbacks. Raise calls a snapshot of the list, skipping any listener
// removed meanwhile, so listeners may unsubscribe themselves or others while it runs. A listener
// that throws is reported and the others still hear the event.
template <typename... Args>
class Event {
    struct Entry {
        std::function<void(Args...)> callback;
        bool removed = false;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
    };

public:
    Event() : m_State(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> callback) {
        auto entry = std::make_shared<Entry>(Entry{std::move(callback)});
        m_State->entries.push_back(entry);
        std::weak_ptr<State> weakState = m_State;
        std::weak_ptr<Entry> weakEntry = entry;
        return Subscription([weakState, weakEntry] {
            auto e = weakEntry.lock();
            if (!e) return;
            e->removed = true;
            if (auto s = weakState.lock())
                std::erase_if(s->entries, [&](const auto& x) { return x == e; });
        });
    }

    void Raise(Args... args) const {
        auto snapshot = m_State->entries;  // keeps entries alive while they run
        for (auto& e : snapshot)
            if (!e->removed) GuardedCall::Run("an event listener", e->callback, args...);
    }

    size_t ListenerCount() const { return m_State->entries.size(); }
    void Clear() {
        for (auto& e : m_State->entries) e->removed = true;
        m_State->entries.clear();
    }

private:
    std::shared_ptr<State> m_State;
};

}  // namespace Kestrune::Engine
