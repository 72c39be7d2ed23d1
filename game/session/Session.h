#pragma once
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"

namespace Kestrune {

// Everything of one running game: the save record, the backend's transport and cache, sign-in,
// ads, the loaded designs... Each subsystem keeps its state in a struct of its own, created here
// on first use (Get<SaveDataState>()), so the subsystems know nothing of each other through the
// session. The host (the app, the simulator, a test) owns it and lends it to every engine it
// makes; destroying it is the one reset. Main thread only.
class Session : public Engine::EngineService {
public:
    // The new session is the current one until it goes.
    Session();
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The current engine's session when it was lent one, else the innermost live session, else
    // one made on first use for hosts that never make their own.
    static Session& Current();

    // Destroys every subsystem's state, the latest first: what is used next starts as in a new
    // session. The destructor does this; a host that keeps its session calls it to reset.
    void Clear();

    // Lends this session to an engine: the engine's components find it there. The host lets its
    // engines go first (a session going withdraws itself from the current engine only).
    void Attach(Engine::Runtime& engine) { engine.Provide<Session>(*this); }

    template <typename T>
    T& Get() {
        if (T* found = Find<T>()) return *found;
        auto holder = std::make_unique<Holder<T>>();
        T& ref = holder->Value;
        m_Slots.emplace_back(std::type_index(typeid(T)), std::move(holder));
        return ref;
    }
    template <typename T>
    T* Find() {
        const auto key = std::type_index(typeid(T));
        for (auto& [k, slot] : m_Slots)
            if (k == key) return &static_cast<Holder<T>*>(slot.get())->Value;
        return nullptr;
    }

private:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <typename T>
    struct Holder : Slot {
        T Value{};
    };
    std::vector<std::pair<std::type_index, std::unique_ptr<Slot>>> m_Slots;
    Session* m_Previous = nullptr;
};

}  // namespace Kestrune
