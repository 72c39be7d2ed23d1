#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Kestrune {

class Popup;

// "Leave the match?": yes goes back to the start screen (no fee back, no statistics) after
// asking for an interstitial, no closes. Sits on the object of its Popup.
class ConfirmExitPopup : public Engine::Component {
public:
    void Open();
    void Close();
    bool IsOpen() const;
    void OnClickYes();
    void OnClickNo();

protected:
    void Awake() override;

private:
    Engine::Ref<Popup> m_Popup;
};

}  // namespace Kestrune
