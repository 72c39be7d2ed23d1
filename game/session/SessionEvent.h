#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "game/session/Session.h"

namespace Kestrune {

// An event of the current session reached by a static name (LudoButton::OnButtonClick and the
// like): subscribing and raising go to the event the session keeps for `Tag`, so listeners of
// one session never hear another's and go with it.
template <typename Tag, typename... Args>
class SessionEvent {
public:
    static Engine::Event<Args...>& Of() { return Session::Current().Get<Slot>().Listeners; }

    [[nodiscard]] Engine::Subscription Subscribe(std::function<void(Args...)> callback) const {
        return Of().Subscribe(std::move(callback));
    }
    void Raise(Args... args) const { Of().Raise(args...); }
    size_t ListenerCount() const { return Of().ListenerCount(); }

private:
    struct Slot {
        Engine::Event<Args...> Listeners;
    };
};

}  // namespace Kestrune
