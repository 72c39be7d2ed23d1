#pragma once

namespace Kestrune::Platform {

// Leaving the game as the phone's own close does. A page cannot close itself: in the browser
// CanQuit is false, and the game goes back to its first screen instead. Every quit asked for is
// counted, so tests check the request, not a closed window.
class AppExit {
public:
    static bool CanQuit();
    // Asks the window's loop to end; the game then shuts down in order. Without a window
    // (headless tools and tests) it is only counted.
    static void Quit();
    static int Requests();
};

}  // namespace Kestrune::Platform
