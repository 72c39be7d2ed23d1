#pragma once
#include <string>

namespace Kestrune::Engine {
class Runtime;
}

namespace Kestrune {

// A scene that only shows its name, standing in until the real screen is built.
class PlaceholderScene {
public:
    static void Register(Engine::Runtime& engine, const std::string& name);
    static void Build(const std::string& name);
};

}  // namespace Kestrune
