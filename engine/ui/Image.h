#pragma once
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Kestrune::Engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: Left = 0, Right = 1. Vertical: Bottom = 0, Top = 1.
// Radial360: Bottom = 0, Right = 1, Top = 2, Left = 3 (where the filled arc starts).
using FillOrigin = int;

// A sprite (or a plain colour when there is none) drawn in the element's rectangle.
// Filled images show `fillAmount` of the picture: a progress bar (Horizontal), a level
// (Vertical) or a clock-style ring for timers (Radial360).
class Image : public Graphic {
public:
    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    FillOrigin fillOrigin = 2;
    bool fillClockwise = true;
    float fillAmount = 1;
    bool preserveAspect = false;

    void SetSprite(SpritePtr s) { sprite = std::move(s); }
    void SetFillAmount(float f) { fillAmount = Clamp01(f); }
    // Sets the element to the sprite's design size.
    void SetNativeSize();

    void Draw(Painter& painter, const DrawContext& ctx) override;

private:
    Rect DrawRect() const;
    void DrawSliced(Painter& p, const TextureRef& tex, const Rect& r, const DrawContext& ctx, Color c);
    void DrawFilled(Painter& p, const TextureRef& tex, const Rect& r, const DrawContext& ctx, Color c);
};

}  // namespace Kestrune::Engine
