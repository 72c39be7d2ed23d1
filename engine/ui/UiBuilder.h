#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace Kestrune::Engine {

// One-line constructors for the usual UI objects, so screens read as a list of what is on them.
// Positions and sizes are canvas units relative to the parent's centre (RectTransform::Place);
// re-anchor afterwards through GetRectTransform() when a screen needs edges.
class UiBuilder {
public:
    // A root canvas object covering the virtual canvas.
    static GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);
    // An empty UI object (a container).
    static GameObject* MakeNode(GameObject* parent, const std::string& name, Vec2 position, Vec2 size);
    static Image* MakeImage(GameObject* parent, const std::string& name, SpritePtr sprite, Vec2 position, Vec2 size,
                        Color color = Color::White());
    static Text* MakeLabel(GameObject* parent, const std::string& name, const std::string& text, float fontSize,
                       Vec2 position, Vec2 size, Color color = Color::White(), TextAnchor alignment = TextAnchor::MiddleCenter,
                       FontStyle style = FontStyle::Bold);
    // A theme button (UiTheme::Button tinted `color`) with a centred label child named "Label".
    static Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label, Vec2 position,
                          Vec2 size, Color color, Color labelColor = Color::White());
    // A text field: background, a "Text" child and a "Placeholder" child.
    static InputField* MakeInputField(GameObject* parent, const std::string& name, const std::string& placeholder,
                                  Vec2 position, Vec2 size, int characterLimit = 0);
    // A full-size child that stretches over its parent.
    static Image* MakeFill(GameObject* parent, const std::string& name, SpritePtr sprite, Color color);

    // The same parts on an object that already exists (its size is the object's).
    static Image* AddImage(GameObject* object, SpritePtr sprite, Color color = Color::White(), bool raycastTarget = true);
    // A label never takes a tap: what is under it does.
    static Text* AddLabel(GameObject* object, const std::string& text, float fontSize, TextAnchor alignment,
                          Color color = Color::White(), bool wrap = true);
    // An image that takes taps, and the button on it.
    static Button* AddButton(GameObject* object, SpritePtr sprite, Color color = Color::White());
};

}  // namespace Kestrune::Engine
