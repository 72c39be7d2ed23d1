#pragma once
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace Kestrune::Engine {

// The text field being edited, as the platform's keyboard entry needs it: where it is on the
// screen (pixels, origin top-left) and what it holds.
struct TextEntry {
    Rect screen{};
    std::string text;
    int characterLimit = 0;  // code points, 0 = none
    bool password = false;
    bool numeric = false;
};

// What the platform's own text entry (a browser page's input element) did this frame: a new
// value for the whole field (typing, IME, emoji, pasting), confirmed (Return), cancelled
// (Escape), or left (the entry lost the focus, as a tap elsewhere leaves a field).
struct TextEntryChange {
    std::optional<std::string> value;
    bool confirmed = false;
    bool cancelled = false;
    bool left = false;
};

}  // namespace Kestrune::Engine
