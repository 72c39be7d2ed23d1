#include "platform/LinkOpener.h"

#include <SDL.h>

namespace Kestrune::Platform {
namespace {
std::vector<std::string>& Asked() {
    static std::vector<std::string> asked;
    return asked;
}
}  // namespace

bool LinkOpener::Open(const std::string& url) {
    // Only web and store links: a link must never name a local file or program.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0 && url.rfind("market://", 0) != 0) return false;
    Asked().push_back(url);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return true;
    return SDL_OpenURL(url.c_str()) == 0;
}

const std::vector<std::string>& LinkOpener::Requests() { return Asked(); }

void LinkOpener::ClearRequests() { Asked().clear(); }

}  // namespace Kestrune::Platform
