/*
 * Switches a component on and off, pairing each OnEnable with one OnDisable. Turning on is left to
 * the Runtime; turning off goes through DoDisable, which GameObject also uses when the hierarchy
 * goes inactive.
 */
#include "engine/core/Component.h"

#include "engine/core/Runtime.h"
#include "engine/core/GameObject.h"

namespace Kestrune::Engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return m_GameObject->GetTransform(); }

bool Component::IsActiveAndEnabled() const {
    return m_Enabled && !m_PendingDestroy && m_GameObject && m_GameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    // The flag is already stored here, so callbacks see the new state. OnDisable is due only if
    // OnEnable ran.
    if (enabled)
        m_GameObject->m_Engine.ActivateComponent(this);
    else if (m_EnabledCalled)
        DoDisable();
}

void Component::DoDisable() {
    // Cleared before the callback, so disabling again from inside OnDisable does not run it twice.
    m_EnabledCalled = false;
    ++m_EnableEpoch;
    Runtime& engine = m_GameObject->m_Engine;
    Runtime::DestroyHold hold(engine);  // OnDisable may destroy this very object
    try {
        OnDisable();
    } catch (const std::exception& e) {
        engine.ReportError(std::string("uncaught exception in OnDisable: ") + e.what());
    } catch (...) {
        engine.ReportError("uncaught exception of unknown type in OnDisable");
    }
    // Moved out first: an unsubscribe may run code that subscribes again.
    auto dropped = std::move(m_EnabledSubscriptions);
    // The old subscriptions end when dropped leaves scope, which is before hold is released.
    m_EnabledSubscriptions.clear();
}

}  // namespace Kestrune::Engine
