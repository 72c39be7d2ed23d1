#pragma once
#include "game/auth/adapters/IAuthAdapter.h"

namespace Kestrune::Auth::Adapters {

// The guest provider: an account keyed by the device.
class IAnonymousLogin : public virtual IAuthAdapter {};

}  // namespace Kestrune::Auth::Adapters
