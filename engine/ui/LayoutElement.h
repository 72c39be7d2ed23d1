#pragma once
#include "engine/core/Component.h"

namespace Kestrune::Engine {

// Overrides how a layout group sizes this child (negative = not set).
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = 0;
    float flexibleHeight = 0;
};

}  // namespace Kestrune::Engine
