#pragma once
#include "game/menus/wallet/CountUI.h"

namespace Kestrune::UI {

// The player's XP, read once when the display is created; it does not follow later changes.
class PlayerXpUI : public CountUI {
protected:
    void Awake() override;
    void Start() override;

private:
    int m_Count = 0;
};

}  // namespace Kestrune::UI
