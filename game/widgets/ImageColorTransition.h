#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace Kestrune::Utility {

// Fades the image on its object from StartColor to EndColor once, on its first frame.
class ImageColorTransition : public Engine::Component {
public:
    Engine::Color StartColor = Engine::Color::White();
    Engine::Color EndColor = Engine::Color::White();
    float Duration = 1;
    Engine::Ease Ease = Engine::Ease::Linear;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Image> m_Image;
    Engine::Tween m_Tween;
};

}  // namespace Kestrune::Utility
