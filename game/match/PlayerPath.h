#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/GameObject.h"

namespace Kestrune {

// The cell objects of one colour's path, in travel order. Held by handle: a path outlives no
// board, and a cell that has gone resolves to nothing.
class PlayerPath : public std::vector<Engine::Ref<Engine::GameObject>> {};

}  // namespace Kestrune
