#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Kestrune {

class ManualRollHandler;
class Popup;

// The seat's manual-roll button: a press says what a rewarded advertisement gives and offers
// it; one watched to the end opens the face picker. While it cannot be used its badge says so.
class ManualRollButton : public Engine::Component {
public:
    static constexpr const char* OfferText = "Watch a short ad, then choose the face your die lands on.";
    static constexpr const char* LiveMark = "\u25B6";
    static constexpr const char* UnavailableMark = "\u2715";

    Engine::Ref<ManualRollHandler> Handler;
    // The offer shown before the advertisement (none: the advertisement starts at once).
    Engine::Ref<Popup> Offer;
    // The badge on the button and its mark: a play sign while live, a cross while unavailable.
    Engine::Ref<Engine::Image> Badge;
    Engine::Ref<Engine::Text> Mark;

    // The offer's answers.
    void WatchAd();
    void Decline();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void OnClick();

    Engine::Ref<Engine::Button> m_Button;
};

}  // namespace Kestrune
