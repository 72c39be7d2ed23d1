#pragma once

namespace Kestrune::Engine {
class Runtime;
}

namespace Kestrune {

// "2. Login": the logo, the sign-in buttons (guest, Facebook, Google Play Games; Apple hidden),
// the network and sign-in messages, the try-again button, the loading state and the conflict
// popup, wired to the login controller.
class LoginSceneBuilder {
public:
    static void Register(Engine::Runtime& engine);
    static void Build();
};

}  // namespace Kestrune
