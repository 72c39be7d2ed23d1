#pragma once
#include "engine/core/Runtime.h"

namespace Kestrune::UI {

// The phone's back button (Escape on a keyboard): closes the open popup drawn on top; with none
// open in a match, it asks whether to leave, as the match menu's "Leave" does. On the start
// screen it goes back to the Home tab, and on Home asks whether to leave the game. One per
// engine, for every scene.
class BackKey : public Engine::EngineService {
public:
    void OnPhase(Engine::FramePhase phase) override;
};

}  // namespace Kestrune::UI
