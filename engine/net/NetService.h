#pragma once
#include "engine/core/Runtime.h"

namespace Kestrune::Engine {

// Moves the HTTP client along once per frame, in FramePhase::Input, so a reply that arrived
// before the frame completes its awaiters in that same frame's Scheduled phase.
class NetService : public EngineService {
public:
    void OnPhase(FramePhase phase) override;
    // Makes sure the current engine polls the HTTP client (idempotent).
    static NetService& Attach();
};

}  // namespace Kestrune::Engine
