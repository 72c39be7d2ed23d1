#pragma once

namespace Kestrune::Engine {
class Runtime;
}

namespace Kestrune {

// The "5. Loading" scene: a coloured backdrop picked on every visit, the logo, a pulsing and
// spinning die, the animated "Loading" label and a random hint; it goes on to its target after 2 s.
class LoadingSceneBuilder {
public:
    static void Register(Engine::Runtime& engine);
    static void Build();
};

}  // namespace Kestrune
