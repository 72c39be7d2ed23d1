#pragma once
#include <string>
#include <vector>

namespace Kestrune::Platform {

// Opens a link in the system's browser or store (SDL_OpenURL). Every link asked for is kept,
// so tests check what was asked for, not the browser. Without a window (headless tools and
// tests) nothing is launched.
class LinkOpener {
public:
    // True when the link was handed to the system (or would be, headless).
    static bool Open(const std::string& url);
    static const std::vector<std::string>& Requests();
    static void ClearRequests();
};

}  // namespace Kestrune::Platform
