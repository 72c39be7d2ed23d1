#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace Kestrune {

// An overlay that covers the screen while the device has no network, with an animated icon.
// It looks at the network every frame, so losing it shows the overlay in that same frame. With
// `Needed`, only while that holds too (a screen where the network is needed, such as sign-in);
// with `Closed`, its Close button gives the screen back without the network.
class NetworkChecker : public Engine::Component {
public:
    static constexpr float FrameInterval = 1.0f;

    // The label that shows the icon glyphs.
    Engine::Ref<Engine::Text> IconText;
    // Animation frames: hexadecimal code points of glyphs of the label's font ("25CC").
    std::vector<std::string> WifiSteps;

    std::function<bool()> Needed;
    std::function<void()> Closed;

    // Bound to the overlay's button: starts the game over from the splash screen.
    void TryAgain();
    // Bound to the Close button: hands the screen back (Closed), offline.
    void Close();
    bool IsShown() const { return m_Shown; }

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
    bool m_Shown = false;
    Engine::CallHandle m_Animation;
};

}  // namespace Kestrune
