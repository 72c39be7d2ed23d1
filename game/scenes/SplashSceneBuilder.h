#pragma once

namespace Kestrune::Engine {
class Runtime;
}

namespace Kestrune {

// "1. Splash": the logo and the die over the backdrop, a wave of dots, the Firebase starter,
// the store update popup, and the splash controller wired to them.
class SplashSceneBuilder {
public:
    static void Register(Engine::Runtime& engine);
    static void Build();
};

}  // namespace Kestrune
