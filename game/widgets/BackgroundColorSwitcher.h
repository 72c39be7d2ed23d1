#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace Kestrune::UI {

// Colours a screen's background from a palette. The chosen colour is shared by every switcher
// of the process: the Loading scene picks a new one on each visit, and each later screen whose
// switcher IsRandom shows that same colour until the next pick.
class BackgroundColorSwitcher : public Engine::Component {
public:
    static constexpr float FadeDuration = 0.5f;

    bool IsRandom = false;
    Engine::Ref<Engine::Image> ImageRef;
    bool FadeTransition = false;
    std::vector<Engine::Color> Colors;

    // Picks one of Colors, uniformly, as the shared colour (nothing happens without colours).
    void SelectBackground();
    // Puts the shared colour on ImageRef (fading when FadeTransition).
    void SetCurrentBackground();

    static Engine::Color CurrentBackground() { return m_CurrentBackground; }
    // Back to "nothing chosen yet" (transparent black); for tests and tools.
    static void ResetCurrentBackground() { m_CurrentBackground = Engine::Color::Clear(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::Color m_CurrentBackground = Engine::Color::Clear();
    Engine::Tween m_Fade;
};

}  // namespace Kestrune::UI
