/*
 * Polls the ad overlay from Update, which must therefore keep running at time scale 0 for the hold
 * to end.
 */
#include "game/match_ui/FullScreenAdPause.h"

#include "engine/core/Time.h"
#include "platform/AdNetwork.h"

namespace Kestrune {

void FullScreenAdPause::Update() {
    const bool covered = Platform::AdNetwork::OverlayObject() != nullptr;
    // Only the first covered frame saves the scale; a later one would save the 0 set here.
    if (covered && !m_Holding) {
        m_Holding = true;
        m_Scale = Engine::Time::TimeScale();
        Engine::Time::SetTimeScale(0);
    } else if (!covered) {
        Release();
    }
}

void FullScreenAdPause::OnDisable() { Release(); }

void FullScreenAdPause::Release() {
    if (!m_Holding) return;
    m_Holding = false;
    Engine::Time::SetTimeScale(m_Scale);
}

}  // namespace Kestrune
