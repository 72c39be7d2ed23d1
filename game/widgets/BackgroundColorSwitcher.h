#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace Kestrune::UI {

// Colours a screen's background from a palette. The chosen colour is shared by every switcher
// of the session: the Loading scene picks a new one on each visit, and each later screen whose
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

    // Transparent black until a colour is chosen.
    static Engine::Color CurrentBackground();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Tween m_Fade;
};

}  // namespace Kestrune::UI
