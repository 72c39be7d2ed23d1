#include "engine/render/SdlContext.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace Kestrune::Engine {
namespace {
int g_CoreCount = 0;
int g_VideoCount = 0;
std::string g_LastError;
}  // namespace

bool SdlContext::AcquireCore() {
    if (g_CoreCount > 0) {
        ++g_CoreCount;
        return true;
    }
    if (SDL_WasInit(0) == 0 && SDL_Init(0) != 0) {
        g_LastError = SDL_GetError();
        return false;
    }
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        g_LastError = TTF_GetError();
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    ++g_CoreCount;
    return true;
}

void SdlContext::ReleaseCore() {
    if (g_CoreCount == 0) return;
    if (--g_CoreCount > 0) return;
    // SDL_ttf and SDL stay initialised: fonts cached by a renderer that outlives us would dangle,
    // and start-up is cheap to skip the second time.
}

bool SdlContext::AcquireVideo() {
    if (!AcquireCore()) return false;
    if (g_VideoCount > 0) {
        ++g_VideoCount;
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        g_LastError = SDL_GetError();
        ReleaseCore();
        return false;
    }
    ++g_VideoCount;
    return true;
}

void SdlContext::ReleaseVideo() {
    if (g_VideoCount == 0) return;
    if (--g_VideoCount == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    ReleaseCore();
}

const std::string& SdlContext::LastError() { return g_LastError; }

}  // namespace Kestrune::Engine
