/*
 * Counts every quit request, then pushes SDL_QUIT for the event loop only if SDL's video subsystem
 * is up, so headless runs just count.
 */
#include "platform/AppExit.h"

#include <SDL.h>

namespace Kestrune::Platform {
namespace {
int& Asked() {
    static int asked = 0;
    return asked;
}
}  // namespace

bool AppExit::CanQuit() { return true; }

void AppExit::Quit() {
    ++Asked();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

int AppExit::Requests() { return Asked(); }

}  // namespace Kestrune::Platform
