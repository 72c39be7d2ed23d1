#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Kestrune {

// A seat's name as the seat sets it. The match's screen (PlayerNameTag) shows it.
class NameTagView : public Engine::Component {
public:
    virtual void SetName(const std::string& name) = 0;
    // The name as shown, after whatever the view does to fit it.
    virtual const std::string& GetShownName() const = 0;
};

}  // namespace Kestrune
