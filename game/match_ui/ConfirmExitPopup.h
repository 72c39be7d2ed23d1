#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Kestrune {

// "Leave the match?": yes goes back to the start screen (no fee back, no statistics), no closes.
class ConfirmExitPopup : public Engine::Component {
public:
    static constexpr const char* StartSceneName = "3. Start";

    void Open();
    void Close();
    bool IsOpen() const { return GetGameObject().ActiveSelf(); }
    void OnClickYes();
    void OnClickNo();
};

}  // namespace Kestrune
