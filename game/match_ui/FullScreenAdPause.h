#pragma once
#include "engine/core/Component.h"

namespace Kestrune {

// Holds the match still while a full-screen advertisement covers it: the game's time stops, so
// no turn timer runs out and no bot plays behind the ad. The ad itself runs on unscaled time.
class FullScreenAdPause : public Engine::Component {
public:
    bool IsHolding() const { return m_Holding; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Release();
    bool m_Holding = false;
    float m_Scale = 1;
};

}  // namespace Kestrune
