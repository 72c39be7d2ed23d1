#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Painter.h"
#include "engine/ui/DrawContext.h"

namespace Kestrune::Engine {

class Canvas;

// Base of everything drawn: images, texts, dice. Under a Canvas it is a UI element laid out by
// its RectTransform and drawn in hierarchy order; elsewhere it is a world-space sprite of `size`
// world units, drawn by `sortingOrder` through the 2D camera.
class Graphic : public Component {
public:
    Color color = Color::White();
    // Takes part in hit testing: the topmost raycast target under a tap receives it.
    bool raycastTarget = true;
    // World space only: size in world units (centred on the object) and drawing order.
    Vec2 size{100, 100};
    int sortingOrder = 0;
    // Multiplied with `color` by button transitions, so the designed colour stays untouched.
    Color transitionTint = Color::White();

    // The colour to draw with: colour x tint, alpha x canvas groups.
    Color DrawColor(const DrawContext& ctx) const {
        Color c = color * transitionTint;
        c.a *= ctx.alpha;
        return c;
    }

    // The element's rectangle in its own space (pivot at the origin).
    Rect LocalRect() const;
    // Corners of a rectangle of this element's own space, in canvas units.
    Quad ToCanvas(const Rect& local, const DrawContext& ctx) const;
    // ToCanvas(LocalRect(), ctx), kept between calls while neither the rectangle nor the
    // transform's world version changes: hit testing asks it of every graphic for every tap.
    Quad HitQuad(const DrawContext& ctx) const;
    // The nearest canvas above (null for world objects).
    Canvas* GetCanvas() const;

    virtual void Draw(Painter& painter, const DrawContext& ctx) = 0;
    // Whether a point (canvas units) hits this graphic; by default, inside its rectangle.
    virtual bool Raycast(Vec2 canvasPoint, const DrawContext& ctx) const;
    // The element's rectangle size in pixels as laid out (scale animations excluded), for art
    // that is drawn at the size it is shown.
    static int PixelsFor(float units, float pixelsPerUnit, float zoom = 1);

private:
    mutable uint32_t m_HitVersion = 0;  // 0: never worked out (versions start at 1)
    mutable Rect m_HitRect{};
    mutable Vec3 m_HitCorners[4];
};

// True when p lies inside the (convex) quad.
bool QuadContains(const Quad& q, Vec2 p);

}  // namespace Kestrune::Engine
