#pragma once
#include "engine/core/Event.h"

namespace Kestrune::Engine {

// Process-wide notifications from the platform.
class Application {
public:
    // The app went to the background (true) or came back (false): a phone switching apps, a
    // desktop window minimised or restored.
    static inline Event<bool> OnPause;
    // The app's window gained (true) or lost (false) the input focus.
    static inline Event<bool> OnFocus;
    // The app is about to close (its window was closed, a script quit): the scene still runs, so
    // this is the last moment to keep what must survive.
    static inline Event<> OnQuit;
};

}  // namespace Kestrune::Engine
