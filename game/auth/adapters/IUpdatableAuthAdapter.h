#pragma once
#include "game/auth/adapters/IAuthAdapter.h"

namespace Kestrune::Auth::Adapters {

// A provider that needs a call every frame while its sign-in runs.
class IUpdatableAuthAdapter : public virtual IAuthAdapter {
public:
    virtual void Update() = 0;
};

}  // namespace Kestrune::Auth::Adapters
