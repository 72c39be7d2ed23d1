#pragma once
#include <optional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Kestrune {

// A dialog that pops in over a fading backdrop and shrinks away again. Open and Close are safe
// to call at any time: a second Open while opening or open, and a Close before the opening has
// finished, are ignored, so a double tap never restarts the animation. From the moment it starts
// to close, taps outside its own buttons go through to the screen behind it, though it counts as
// open for its opener until the animation ends.
class Popup : public Engine::Component {
public:
    static constexpr float AnimationDuration = 0.5f;
    static constexpr float BackdropFadeDuration = 0.5f;

    // The panel that scales in and out.
    Engine::Ref<Engine::GameObject> Content;
    // The dimming layer behind the panel.
    Engine::Ref<Engine::CanvasGroup> Backdrop;
    // Turns the popup's own canvas off while closed, so it costs nothing to draw or hit test.
    bool DisableCanvasOnClose = false;

    void Open();
    void Close();

    // Open from the end of the opening until the end of the closing.
    bool IsOpen() const { return m_IsOpen; }
    bool IsOpening() const { return m_IsOpening; }
    bool IsClosing() const { return m_IsClosing; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // While closing, the backdrop and the panel's surfaces let taps through; its buttons do not,
    // so a second tap on Close lands on nothing behind it.
    void LetTapsThrough(bool through);
    // Moves the panel up out of a banner advertisement's strip, as far as the screen's top allows.
    void KeepClearOfBanner();

    bool m_IsOpen = false;
    bool m_IsOpening = false;
    bool m_IsClosing = false;
    Engine::Ref<Engine::AudioSource> m_AudioSource;
    Engine::Ref<Engine::Canvas> m_Canvas;
    Engine::Tween m_ContentTween;
    Engine::Tween m_BackdropTween;
    std::vector<Engine::Ref<Engine::Graphic>> m_PassedThrough;
    std::optional<Engine::Vec2> m_ContentHome;
};

}  // namespace Kestrune
