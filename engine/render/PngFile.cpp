/*
 * Saves a surface as an opaque PNG by converting it to RGB, encoding it into a uniquely named
 * temporary file and renaming that over the target.
 */
#include "engine/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <system_error>

namespace Kestrune::Engine {

bool PngFile::Write(SDL_Surface* surface, const std::filesystem::path& path, std::string& error) {
    if (!surface) {
        error = "no picture to write";
        return false;
    }
    std::error_code ec;
    // The result in ec goes unchecked here: if the folder is still missing, the save below fails
    // and reports it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) {
        error = SDL_GetError();
        return false;
    }
    // A second program writing the same review picture at once must not meet this one's part.
    static std::atomic<unsigned> s_Serial{0};
    std::filesystem::path part = path;
    // Appending to the full path keeps the part in the target's folder, so the rename stays within
    // one directory.
    part += ".part-" + std::to_string(SDL_GetPerformanceCounter()) + "-" + std::to_string(s_Serial++);
    const int rc = IMG_SavePNG(rgb, part.string().c_str());
    SDL_FreeSurface(rgb);
    if (rc != 0) {
        error = "cannot write " + path.string() + ": " + IMG_GetError();
        std::filesystem::remove(part, ec);
        return false;
    }
    std::filesystem::rename(part, path, ec);
    if (ec) {
        // The message is built before remove overwrites ec.
        error = "cannot write " + path.string() + ": " + ec.message();
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

}  // namespace Kestrune::Engine
