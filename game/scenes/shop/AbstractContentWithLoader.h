#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Kestrune {

// A screen part that makes its entries under Content, with a loading indicator beside them.
class AbstractContentWithLoader : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> Content;
    // Not switched by the inventory lists; a screen may show it while it waits.
    Engine::Ref<Engine::GameObject> LoadingIndicator;
};

}  // namespace Kestrune
