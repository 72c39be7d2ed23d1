#pragma once
#include "engine/core/Component.h"

namespace Kestrune::Platform {

// The ad network's own object: its canvas carries the advertisements, and it gives the network
// its frame time (unscaled: a game that stops its clock does not stop an advertisement).
class AdNetworkHost : public Engine::Component {
protected:
    void Update() override;
};

}  // namespace Kestrune::Platform
