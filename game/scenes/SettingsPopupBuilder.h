#pragma once

namespace Kestrune::Engine {
class GameObject;
}

namespace Kestrune {

class SettingsPopup;

// The settings popup as a scene holds it. On the start screen it has the sound switches, the
// account actions (with their confirmations, messages and busy overlay) and the links; in a
// match only the sound switches, so no account change can throw a paid match away.
class SettingsPopupBuilder {
public:
    static SettingsPopup* Build(bool inMatch, int sortingOrder = 60);
};

}  // namespace Kestrune
