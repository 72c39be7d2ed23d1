#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Kestrune::UI {

// Reads the mouse and the first touch each frame and reports a swipe (a drag longer than
// SwipeThreshold pixels) or the start of a tap. Each flag holds for the frame it was set in, and
// one drag gives at most one swipe.
class SwipeDetector : public Engine::Component {
public:
    static constexpr float SwipeThreshold = 125.0f;  // screen pixels

    bool SwipeLeft() const { return m_SwipeLeft; }
    bool SwipeRight() const { return m_SwipeRight; }
    bool SwipeUp() const { return m_SwipeUp; }
    bool SwipeDown() const { return m_SwipeDown; }
    bool Tap() const { return m_Tap; }
    Engine::Vec2 SwipeDelta() const { return m_SwipeDelta; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Begin(Engine::Vec2 position);
    void Reset();

    bool m_IsDragging = false;
    Engine::Vec2 m_StartTouch{};
    Engine::Vec2 m_SwipeDelta{};
    bool m_SwipeLeft = false, m_SwipeRight = false, m_SwipeUp = false, m_SwipeDown = false, m_Tap = false;
};

}  // namespace Kestrune::UI
