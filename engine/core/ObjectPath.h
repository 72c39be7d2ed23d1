#pragma once
#include <string>

#include "engine/core/GameObject.h"

namespace Kestrune::Engine {

// The names from the root down to an object, joined by '/' (what FindChild takes), for traces,
// scripts and tools that name objects.
inline std::string ObjectPath(const GameObject& g) {
    std::string path = g.Name();
    for (const GameObject* p = g.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

}  // namespace Kestrune::Engine
