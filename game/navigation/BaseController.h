#pragma once
#include "engine/core/Component.h"

namespace Kestrune::Controllers {

// The common base of the screen controllers (the start screen's and the match's). It holds
// nothing yet; it gives the screens one type to be found by.
class BaseController : public Engine::Component {};

}  // namespace Kestrune::Controllers
