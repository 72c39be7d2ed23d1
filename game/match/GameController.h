#pragma once
#include "engine/core/Component.h"

namespace Kestrune {

// The match scene's controller: the banner advertisement during the match and the two
// in-match menu clicks that are logged.
class GameController : public Engine::Component {
public:
    void LogSettingsClick();
    void LogLeaveGameClick();

protected:
    void Start() override;
    void OnDisable() override;
};

}  // namespace Kestrune
