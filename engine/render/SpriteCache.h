#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "engine/render/Sprite.h"

namespace Kestrune::Engine {

// Sprites by name for the whole process: art is made or loaded once and shared by every screen.
class SpriteCache {
public:
    static SpritePtr Get(const std::string& name);
    static void Add(const std::string& name, SpritePtr sprite);
    // The named sprite, made by `make` on first request.
    static SpritePtr GetOrCreate(const std::string& name, const std::function<SpritePtr()>& make);
    // Loads a PNG once under its name; null (with `error`) when it cannot be read.
    static SpritePtr Load(const std::string& name, const std::filesystem::path& file, std::string* error = nullptr);
    static void Clear();
    static size_t Count();
};

}  // namespace Kestrune::Engine
