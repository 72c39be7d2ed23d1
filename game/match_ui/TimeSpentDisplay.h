#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Kestrune::Engine {
class Text;
}

namespace Kestrune {

// The match clock: minutes and seconds since the match began, stopped when it ends.
class TimeSpentDisplay : public Engine::Component {
public:
    // "mm:ss"; minutes take more digits past 99.
    static std::string Format(float seconds);

    float GetElapsedTime() const { return m_ElapsedTime; }
    bool IsRunning() const { return m_IsTimerRunning; }
    const std::string& GetShownText() const { return m_Shown; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void Show(const std::string& text);

    Engine::Ref<Engine::Text> m_TimeSpentText;
    float m_ElapsedTime = 0;
    bool m_IsTimerRunning = false;
    std::string m_Shown;
};

}  // namespace Kestrune
