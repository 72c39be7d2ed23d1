#pragma once
#include <functional>
#include <utility>

#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenValue.h"

namespace Kestrune::Engine {

// A tween of one value read and written through a getter and a setter.
template <typename T>
class ValueTweener final : public TweenCore {
public:
    ValueTweener(std::function<T()> getter, std::function<void(T)> setter, T end)
        : m_Getter(std::move(getter)), m_Setter(std::move(setter)), m_EndSetting(end) {}

    const T& StartValue() const { return m_Start; }
    const T& EndValue() const { return m_End; }

protected:
    void Startup() override {
        if (!TargetsAlive()) return;
        m_Start = m_Getter();
        m_End = relative ? TweenValue<T>::Add(m_Start, m_EndSetting) : m_EndSetting;
    }
    void RenderSpan(float, float to, bool) override { Apply(duration > 0 ? to / duration : 1.0f); }
    void RenderStart() override { Apply(0); }

private:
    void Apply(float t) {
        // A callback earlier in this step may have freed the target (outside a frame, freeing is
        // immediate); the manager drops the tween at its next look.
        if (!TargetsAlive()) return;
        float e = EasedValue(t);
        m_Setter(e == 0 ? m_Start : e == 1 ? m_End : TweenValue<T>::Lerp(m_Start, m_End, e));
    }

    std::function<T()> m_Getter;
    std::function<void(T)> m_Setter;
    T m_EndSetting;
    T m_Start{};
    T m_End{};
};

}  // namespace Kestrune::Engine
