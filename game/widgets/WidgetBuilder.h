#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "game/common/Enums.h"

namespace Kestrune {
class LudoButton;
class Popup;
class NetworkChecker;
class Toast;
}  // namespace Kestrune

namespace Kestrune::UI {

// One-line constructors for the shared widgets, as the screens' builders use them. Positions and
// sizes follow UiBuilder: canvas units from the parent's centre.
class WidgetBuilder {
public:
    // A theme button with a caption ("Label" child) and a LudoButton: wire its actions to
    // LudoButton::Clicks, not to the Button.
    static LudoButton* MakeLudoButton(Engine::GameObject* parent, const std::string& name, const std::string& label,
                                      Engine::Vec2 position, Engine::Vec2 size, Engine::Color color,
                                      Enums::LudoButtonAnimation animation = Enums::LudoButtonAnimation::SelfScale);
    // A button showing a picture (an "Icon" child, which IconScale and IconMove animate).
    static LudoButton* MakeIconButton(Engine::GameObject* parent, const std::string& name, Engine::SpritePtr icon,
                                      Engine::Vec2 position, Engine::Vec2 size, Engine::Color color,
                                      Enums::LudoButtonAnimation animation = Enums::LudoButtonAnimation::IconScale);

    // A button face (a pill in the theme's button look) with an optional icon on its left and a
    // centred "Label", which it returns: the price and action faces of the shop's entries. It
    // takes no taps; the entry under it does.
    static Engine::Text* MakeButtonFace(Engine::GameObject* parent, const std::string& name, Engine::Vec2 position,
                                        Engine::Vec2 size, Engine::Color color, Engine::SpritePtr icon = nullptr);

    // A closed popup: a dark backdrop that takes every tap below the panel, and a white panel
    // ("Content") with a title ("Title") and an empty "Body" node for the screen to fill. Without
    // a parent it gets a root canvas of its own at `sortingOrder`, switched off while closed;
    // with one it fills that parent (a dialog over one part of a screen).
    static Popup* MakePopup(const std::string& name, const std::string& title, Engine::Vec2 panelSize,
                            int sortingOrder = 50, Engine::GameObject* parent = nullptr);

    // A toast on a root canvas of its own, a pill of `width` at `y` (canvas units), hidden
    // until shown; it never takes a tap.
    static Toast* MakeToast(const std::string& name, float y, float width, int sortingOrder);

    // The no-network overlay: a root canvas above everything, shown only while offline; with
    // `withClose`, a Close button beside Try Again (NetworkChecker::Closed).
    static NetworkChecker* MakeNetworkChecker(int sortingOrder = 500, bool withClose = false);
    // The icon frames of the overlay: a signal ping widening into rings, in glyphs of the UI font.
    static std::vector<std::string> DefaultWifiSteps();
    // The background colours the Loading scene picks from.
    static std::vector<Engine::Color> BackgroundPalette();
};

}  // namespace Kestrune::UI
