#pragma once
#include <string>

namespace Kestrune::Engine {
class Engine;
}

namespace Kestrune {

// A scene that only shows its name, standing in until the real screen is built.
class PlaceholderScene {
public:
    static void Register(Engine::Engine& engine, const std::string& name);
    static void Build(const std::string& name);
};

}  // namespace Kestrune
