/*
 * Update clears last frame's flags, lets presses and releases start or end a drag, measures it,
 * and raises at most one direction. The clearing must come first, since Begin raises the tap flag.
 */
#include "game/widgets/SwipeDetector.h"

#include <cmath>

#include "engine/input/Input.h"

namespace Kestrune::UI {

void SwipeDetector::Begin(Engine::Vec2 position) {
    m_IsDragging = true;
    // Raised on the press, not the release, so a swipe also begins with a tap.
    m_Tap = true;
    m_StartTouch = position;
}

void SwipeDetector::Reset() {
    m_IsDragging = false;
    m_StartTouch = {};
}

void SwipeDetector::OnDisable() {
    Reset();
    m_SwipeDelta = {};
    m_SwipeLeft = m_SwipeRight = m_SwipeUp = m_SwipeDown = m_Tap = false;
}

void SwipeDetector::Update() {
    m_SwipeLeft = m_SwipeRight = m_SwipeUp = m_SwipeDown = m_Tap = false;
    auto& input = Engine::Input::Get();

    if (input.GetMouseButtonDown(0))
        Begin(input.MousePosition());
    else if (input.GetMouseButtonUp(0))
        Reset();

    if (input.TouchCount() > 0) {
        Engine::Touch touch = input.GetTouch(0);
        if (touch.phase == Engine::TouchPhase::Began)
            Begin(touch.position);
        else if (touch.phase == Engine::TouchPhase::Ended || touch.phase == Engine::TouchPhase::Canceled)
            Reset();
    }

    m_SwipeDelta = {};
    if (m_IsDragging) {
        if (input.TouchCount() > 0)
            m_SwipeDelta = input.GetTouch(0).position - m_StartTouch;
        else if (input.GetMouseButton(0))
            m_SwipeDelta = input.MousePosition() - m_StartTouch;
    }

    // A drag of (-130, 40) is about 136 long and mostly sideways, so it is a left swipe. At (100,
    // -100) the tie goes to the vertical, so down.
    if (m_SwipeDelta.Length() <= SwipeThreshold) return;
    if (std::fabs(m_SwipeDelta.x) > std::fabs(m_SwipeDelta.y)) {
        if (m_SwipeDelta.x < 0)
            m_SwipeLeft = true;
        else
            m_SwipeRight = true;
    } else if (m_SwipeDelta.y < 0) {
        m_SwipeDown = true;
    } else {
        m_SwipeUp = true;
    }
    // Ends the drag, so a finger that keeps moving needs a new press to swipe again.
    Reset();
}

}  // namespace Kestrune::UI
