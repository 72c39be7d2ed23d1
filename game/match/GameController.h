#pragma once
#include "game/navigation/BaseController.h"

namespace Kestrune {

// The match scene's controller: the banner advertisement during the match and the two
// in-match menu clicks that are logged.
class GameController : public Controllers::BaseController {
public:
    void LogSettingsClick();
    void LogLeaveGameClick();

protected:
    void Start() override;
    void OnDisable() override;
};

}  // namespace Kestrune
