#pragma once
#include <filesystem>
#include <string>

struct SDL_Surface;

namespace Kestrune::Engine {

// Writes pictures of the screen as PNG files.
class PngFile {
public:
    // Writes the surface opaque (the screen has no transparency), whole: into a file beside the
    // target, renamed over it, so a reader never sees half a picture. False with `error` set.
    static bool Write(SDL_Surface* surface, const std::filesystem::path& path, std::string& error);
};

}  // namespace Kestrune::Engine
