#pragma once
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace Kestrune::Engine {

// The house look: a palette and ready-made vector art for common widgets. The art is drawn in
// white and greys so an Image's colour tints it (a green button is the button sprite with a green
// colour). Sprites are made once and shared through SpriteCache under "ui/<name>".
class UiTheme {
public:
    // Palette.
    static constexpr Color Blue = Color::Rgb(0x3b6cff);
    static constexpr Color Green = Color::Rgb(0x2fbf5b);
    static constexpr Color Orange = Color::Rgb(0xff8a1f);
    static constexpr Color Red = Color::Rgb(0xf0413c);
    static constexpr Color Yellow = Color::Rgb(0xffc928);
    static constexpr Color Purple = Color::Rgb(0x8b5cf6);
    static constexpr Color Night = Color::Rgb(0x1b2140);
    static constexpr Color Ink = Color::Rgb(0x27304d);
    static constexpr Color Muted = Color::Rgb(0x7a84a6);
    static constexpr Color Paper = Color::Rgb(0xf6f7fb);

    // Resizable art (drawn for each size it is shown at).
    static SpritePtr Button();      // rounded, glossy, with a darker lip and a soft shadow
    static SpritePtr Panel();       // white card, large radius, soft shadow
    static SpritePtr Pill();        // fully rounded bar (currency counters, chips)
    static SpritePtr Field();       // inset text field
    static SpritePtr BarTrack();    // sunken track of a progress bar
    static SpritePtr BarFill();     // glossy fill of a progress bar
    static SpritePtr Background();  // the screens' backdrop: deep gradient with a soft glow
    // Fixed-size art (stretched when shown bigger or smaller).
    static SpritePtr Circle();      // a plain disc
    static SpritePtr Ring();        // a thick ring (radial timers)
    static SpritePtr Coin();
    static SpritePtr Gem();
    static SpritePtr Star();
    static SpritePtr Check();
    static SpritePtr Glow();        // soft radial light
};

}  // namespace Kestrune::Engine
