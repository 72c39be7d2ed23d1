#pragma once
#include <string>

namespace Kestrune::Engine {

// Reference-counted start-up of the SDL libraries we use. Video is optional: the offscreen and
// headless renderers work without any display.
class SdlContext {
public:
    // SDL core, SDL_image and SDL_ttf; true when they are up.
    static bool AcquireCore();
    static void ReleaseCore();
    // The video subsystem; false (with the reason in LastError) when no display can be opened.
    static bool AcquireVideo();
    static void ReleaseVideo();
    static const std::string& LastError();
};

}  // namespace Kestrune::Engine
