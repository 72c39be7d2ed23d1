#include "engine/input/TextEntryOverlay.h"

#include <SDL.h>

#include <cmath>

namespace Kestrune::Engine {

void TextEntryOverlay::Show(const TextEntry& entry) {
    SDL_StartTextInput();
    SDL_Rect area{static_cast<int>(std::lround(entry.screen.x)), static_cast<int>(std::lround(entry.screen.y)),
                  static_cast<int>(std::lround(entry.screen.width)), static_cast<int>(std::lround(entry.screen.height))};
    SDL_SetTextInputRect(&area);
}

// SDL's text input sends characters, not whole values: the field keeps its own text.
void TextEntryOverlay::SetValue(const std::string&) {}

void TextEntryOverlay::Hide() { SDL_StopTextInput(); }

}  // namespace Kestrune::Engine
