#pragma once
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "game/navigation/SceneNames.h"

namespace Kestrune::Engine {
class Runtime;
class Text;
}  // namespace Kestrune::Engine

namespace Kestrune {

// A development scene that shows the engine layer at work: a few objects, a disc gliding back
// and forth on an endless yoyo tween, a pulsing disc, and a routine that counts seconds into a
// label. `kestrune --scene demo` opens it; the headless runner drives it in the tests.
class DemoScene {
public:
    static constexpr const char* Name = SceneNames::Demo;
    static constexpr float RunnerTravel = 600;  // canvas units from one end of the glide to the other
    static constexpr float GlideSeconds = 1.5f;

    static void Register(Engine::Runtime& engine);
    static void Build();
};

// Counts whole seconds with a routine it owns, so disabling it stops the count.
class DemoTicker : public Engine::Component {
public:
    int Ticks() const { return m_Ticks; }
    Engine::Text* label = nullptr;

protected:
    void OnEnable() override;

private:
    Engine::Task<void> Count();
    int m_Ticks = 0;
};

}  // namespace Kestrune
