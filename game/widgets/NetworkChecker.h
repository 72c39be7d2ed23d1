#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace Kestrune {

// An overlay that covers the screen while the device has no network, with an animated icon.
// It looks at the network every frame, so losing it shows the overlay in that same frame.
class NetworkChecker : public Engine::Component {
public:
    static constexpr float FrameInterval = 1.0f;

    // The label that shows the icon glyphs.
    Engine::Ref<Engine::Text> IconText;
    // Animation frames: hexadecimal code points of glyphs of the label's font ("25CC").
    std::vector<std::string> WifiSteps;

    // Bound to the overlay's button: starts the game over from the splash screen.
    void TryAgain();

    bool IsAnimating() const { return m_Animation.Pending(); }
    int NextFrameIndex() const { return m_Index; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CheckConnectivity();
    void ShowNextFrame();

    Engine::Ref<Engine::Canvas> m_Canvas;
    int m_Index = 0;
    bool m_PrevInternetReachable = false;
    Engine::CallHandle m_Animation;
};

}  // namespace Kestrune
