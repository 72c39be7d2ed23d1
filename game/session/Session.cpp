#include "game/session/Session.h"

namespace Kestrune {
namespace {
// The innermost live session, and the one made for hosts that make none: the only two statics
// of the session itself.
Session* g_Current = nullptr;
std::unique_ptr<Session> g_Default;
}  // namespace

Session::Session() : m_Previous(g_Current) { g_Current = this; }

void Session::Clear() {
    // A state's destructor may still reach an earlier one of this session, or make a new one,
    // which goes next.
    while (!m_Slots.empty()) {
        auto slot = std::move(m_Slots.back().second);
        m_Slots.pop_back();
        slot.reset();
    }
}

Session::~Session() {
    Clear();
    if (Engine::Runtime::HasCurrent() && Engine::Runtime::Current().FindService<Session>() == this)
        Engine::Runtime::Current().Withdraw<Session>();
    if (g_Current == this) g_Current = m_Previous;
}

Session& Session::Current() {
    if (Engine::Runtime::HasCurrent())
        if (Session* lent = Engine::Runtime::Current().FindService<Session>()) return *lent;
    if (g_Current) return *g_Current;
    g_Default = std::make_unique<Session>();
    return *g_Default;
}

}  // namespace Kestrune
