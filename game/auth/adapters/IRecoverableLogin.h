#pragma once
#include "game/auth/adapters/IAuthAdapter.h"

namespace Kestrune::Auth::Adapters {

// A provider whose sign-in survives a restart, so it can be repeated silently.
class IRecoverableLogin : public virtual IAuthAdapter {};

}  // namespace Kestrune::Auth::Adapters
