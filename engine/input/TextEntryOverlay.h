#pragma once
#include <string>

#include "engine/input/TextEntry.h"

namespace Kestrune::Engine {

// The platform's keyboard entry while a text field is edited. In the window it is SDL's text
// input (IME placed at the field); in a browser (TextEntryOverlay.web.cpp) an HTML input placed
// over the field, so a phone's keyboard, IME and emoji work, whose changes come back through
// Input::InjectTextEntry.
class TextEntryOverlay {
public:
    static void Show(const TextEntry& entry);
    // The field's text after the game cut or filtered what the entry sent.
    static void SetValue(const std::string& text);
    static void Hide();
};

}  // namespace Kestrune::Engine
