/*
 * Keeps the on/off flag and the picture in step; the flag changes even without an image to draw
 * on.
 */
#include "game/menus/SettingButtonUI.h"

namespace Kestrune::UI {

void SettingButtonUI::TurnOn() {
    m_On = true;
    if (Engine::Image* i = ButtonImage.Get()) i->sprite = SettingOnSprite;
}

void SettingButtonUI::TurnOff() {
    m_On = false;
    if (Engine::Image* i = ButtonImage.Get()) i->sprite = SettingOffSprite;
}

}  // namespace Kestrune::UI
