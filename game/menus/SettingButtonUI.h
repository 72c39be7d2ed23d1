#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace Kestrune::UI {

// A two-state switch picture: on or off, nothing more (the setting lives elsewhere). The row's
// icon, when given, follows the switch: struck through while off.
class SettingButtonUI : public Engine::Component {
public:
    Engine::SpritePtr SettingOnSprite;
    Engine::SpritePtr SettingOffSprite;
    Engine::Ref<Engine::Image> ButtonImage;
    Engine::Ref<Engine::Image> RowIcon;
    Engine::SpritePtr IconOnSprite;
    Engine::SpritePtr IconOffSprite;

    void TurnOn();
    void TurnOff();
    void Show(bool on) { on ? TurnOn() : TurnOff(); }
    bool IsShownOn() const { return m_On; }

private:
    bool m_On = true;
};

}  // namespace Kestrune::UI
