/*
 * Assembles UI objects from smaller steps: create an object under a parent, place its rectangle,
 * attach components and fill in their fields. The Make functions create the object, while the Add
 * functions work on one that exists. Larger parts are built from smaller ones, so a button is an
 * image with a Button component and a label child, and the returned component gives access to the
 * rest.
 */
#include "engine/ui/UiBuilder.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiTheme.h"

namespace Kestrune::Engine {

GameObject* UiBuilder::MakeCanvas(const std::string& name, int sortingOrder) {
    // The null parent makes the canvas a root object.
    GameObject* g = GameObject::CreateUI(name, nullptr);
    auto* c = g->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    g->GetRectTransform()->Place({0, 0}, {Viewport::CanvasWidth, Viewport::CanvasHeight});
    return g;
}

GameObject* UiBuilder::MakeNode(GameObject* parent, const std::string& name, Vec2 position, Vec2 size) {
    GameObject* g = GameObject::CreateUI(name, parent);
    g->GetRectTransform()->Place(position, size);
    return g;
}

Image* UiBuilder::MakeImage(GameObject* parent, const std::string& name, SpritePtr sprite, Vec2 position, Vec2 size,
                        Color color) {
    return AddImage(MakeNode(parent, name, position, size), std::move(sprite), color);
}

Text* UiBuilder::MakeLabel(GameObject* parent, const std::string& name, const std::string& text, float fontSize,
                       Vec2 position, Vec2 size, Color color, TextAnchor alignment, FontStyle style) {
    GameObject* g = MakeNode(parent, name, position, size);
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    t->fontStyle = style;
    return t;
}

Image* UiBuilder::AddImage(GameObject* object, SpritePtr sprite, Color color, bool raycastTarget) {
    auto* image = object->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    image->raycastTarget = raycastTarget;
    return image;
}

// The font style is not set here, so it stays Regular, whereas MakeLabel defaults to Bold.
Text* UiBuilder::AddLabel(GameObject* object, const std::string& text, float fontSize, TextAnchor alignment, Color color,
                          bool wrap) {
    auto* t = object->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->color = color;
    t->raycastTarget = false;
    t->wrap = wrap;
    return t;
}

Button* UiBuilder::AddButton(GameObject* object, SpritePtr sprite, Color color) {
    // The image goes on first because no targetGraphic is set here: Selectable::Awake then looks
    // for a Graphic on the same object and has to find this one.
    AddImage(object, std::move(sprite), color, true);
    return object->AddComponent<Button>();
}

Button* UiBuilder::MakeButton(GameObject* parent, const std::string& name, const std::string& label, Vec2 position,
                          Vec2 size, Color color, Color labelColor) {
    Image* img = MakeImage(parent, name, UiTheme::Button(), position, size, color);
    auto* b = img->GetGameObject().AddComponent<Button>();
    b->targetGraphic = img;
    // On a 100-unit-high button the caption is 36 units and raised by 4.5, close to the 4 units by
    // which the lip in UiTheme::Button lifts the face's centre. From about 178 units of height the
    // font stays at 64.
    if (!label.empty()) {
        // The button face sits above its lip: centre the caption on the face.
        Text* t = MakeLabel(&img->GetGameObject(), "Label", label, std::min(size.y * 0.36f, 64.0f), {0, size.y * 0.045f},
                        {size.x - 40, size.y * 0.8f}, labelColor);
        t->shadowOffset = {0, -4};
        t->shadowColor = Color(0, 0, 0, 0.28f);
    }
    return b;
}

InputField* UiBuilder::MakeInputField(GameObject* parent, const std::string& name, const std::string& placeholder,
                                  Vec2 position, Vec2 size, int characterLimit) {
    Image* bg = MakeImage(parent, name, UiTheme::Field(), position, size);
    GameObject* g = &bg->GetGameObject();
    // Text and placeholder share one rectangle and font size, so switching between them causes no
    // jump. The rectangle is centred, so the 64 units taken off leave 32 on each side.
    Text* text = MakeLabel(g, "Text", "", size.y * 0.42f, {0, 0}, {size.x - 64, size.y}, UiTheme::Ink,
                       TextAnchor::MiddleLeft, FontStyle::Regular);
    // The field keeps to one line however long its content grows.
    text->wrap = false;
    Text* ph = MakeLabel(g, "Placeholder", placeholder, size.y * 0.42f, {0, 0}, {size.x - 64, size.y}, UiTheme::Muted,
                     TextAnchor::MiddleLeft, FontStyle::Regular);
    ph->wrap = false;
    // The field is built inside a construction scope by scenes; its Awake wires the caret.
    auto* f = g->AddComponent<InputField>();
    f->targetGraphic = bg;
    f->textComponent = text;
    f->placeholder = ph;
    f->characterLimit = characterLimit;
    // Much lighter than the default 0.78 grey, so pressing the pale field only tints it slightly.
    f->colors.pressed = Color(0.92f, 0.93f, 0.97f, 1);
    return f;
}

// Stretch ties the size to the parent instead of fixing it, so none is passed in. Unlike AddImage,
// raycastTarget keeps the Image default.
Image* UiBuilder::MakeFill(GameObject* parent, const std::string& name, SpritePtr sprite, Color color) {
    GameObject* g = GameObject::CreateUI(name, parent);
    g->GetRectTransform()->Stretch();
    auto* img = g->AddComponent<Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    return img;
}

}  // namespace Kestrune::Engine
