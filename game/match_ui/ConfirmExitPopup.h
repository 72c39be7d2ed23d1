#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Kestrune::Engine {
class Text;
}

namespace Kestrune {

class Popup;

// "Leave the match?": yes goes back to the start screen (no fee back, no statistics) after
// asking for an interstitial, no closes. Sits on the object of its Popup.
class ConfirmExitPopup : public Engine::Component {
public:
    static constexpr const char* FeeLostText = "Your entry fee will not be returned.";
    static constexpr const char* ProgressLostText = "This match will end for every player.";

    // Warns of the lost entry fee only in a match that took one (against bots).
    Engine::Ref<Engine::Text> Message;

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
