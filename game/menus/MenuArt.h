#pragma once
#include "engine/render/Sprite.h"

namespace Kestrune::UI {

// Pictures of the start screen and the settings, drawn in code once. Icons are white on clear so
// an Image's colour tints them; the switches carry their own colours.
class MenuArt {
public:
    static Engine::SpritePtr SwitchOn();   // green track, knob on the right
    static Engine::SpritePtr SwitchOff();  // grey track, knob on the left

    static Engine::SpritePtr MusicIcon();
    static Engine::SpritePtr SoundIcon();
    static Engine::SpritePtr VibrationIcon();
    // The same, struck through: what a switch row shows while its switch is off.
    static Engine::SpritePtr MusicIconOff();
    static Engine::SpritePtr SoundIconOff();
    static Engine::SpritePtr VibrationIconOff();
    static Engine::SpritePtr FacebookIcon();
    static Engine::SpritePtr GoogleIcon();
    static Engine::SpritePtr AppleIcon();
    static Engine::SpritePtr InstagramIcon();
    static Engine::SpritePtr YoutubeIcon();
    static Engine::SpritePtr PrivacyIcon();
    static Engine::SpritePtr GearIcon();
    static Engine::SpritePtr LeaveIcon();
    static Engine::SpritePtr MenuIcon();
    static Engine::SpritePtr CloseIcon();
    static Engine::SpritePtr EditIcon();
    static Engine::SpritePtr SaveIcon();
    // Tab icons.
    static Engine::SpritePtr ShopIcon();
    static Engine::SpritePtr HomeIcon();
    static Engine::SpritePtr ProfileIcon();
    static Engine::SpritePtr TrophyIcon();
    // A stopwatch: the match speed.
    static Engine::SpritePtr SpeedIcon();
    // A pawn struck out: the pieces the player sent back to their yard.
    static Engine::SpritePtr CaptureIcon();
    static Engine::SpritePtr CalendarIcon();
};

}  // namespace Kestrune::UI
