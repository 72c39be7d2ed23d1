#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Kestrune::UI {

// Small helpers for the objects a screen shows and hides through its scene references.
class SceneObjects {
public:
    // Shows or hides the object; nothing when it is not set or already gone.
    static void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
        if (Engine::GameObject* o = object.Get()) o->SetActive(active);
    }
};

}  // namespace Kestrune::UI
