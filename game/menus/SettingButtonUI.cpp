/*
 * Sets the button's sprite together with the remembered state; the row's icon changes only when a
 * sprite for the new state is given.
 */
#include "game/menus/SettingButtonUI.h"

namespace Kestrune::UI {

void SettingButtonUI::TurnOn() {
    m_On = true;
    if (Engine::Image* i = ButtonImage.Get()) i->sprite = SettingOnSprite;
    if (Engine::Image* i = RowIcon.Get(); i && IconOnSprite) i->sprite = IconOnSprite;
}

void SettingButtonUI::TurnOff() {
    m_On = false;
    if (Engine::Image* i = ButtonImage.Get()) i->sprite = SettingOffSprite;
    if (Engine::Image* i = RowIcon.Get(); i && IconOffSprite) i->sprite = IconOffSprite;
}

}  // namespace Kestrune::UI
