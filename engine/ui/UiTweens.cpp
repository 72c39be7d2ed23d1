/*
 * Each shortcut hands Tweens::To the component to bind to, a getter for the start value, a setter,
 * the target and the duration. The counter alone also writes to its component before the tween
 * starts.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Kestrune::Engine {

// The lambdas hold the component itself: the tween manager checks the bound component is alive
// before every write.

Tween DOFade(CanvasGroup& group, float to, float duration) {
    CanvasGroup* g = &group;
    return Tweens::To<float>(g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, duration);
}

Tween DOFade(Graphic& graphic, float to, float duration) {
    Graphic* g = &graphic;
    return Tweens::To<float>(g, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, to, duration);
}

Tween DOColor(Graphic& graphic, Color to, float duration) {
    Graphic* g = &graphic;
    return Tweens::To<Color>(g, [g] { return g->color; }, [g](Color c) { g->color = c; }, to, duration);
}

Tween DOFillAmount(Image& image, float to, float duration) {
    Image* i = &image;
    // The target is clamped as well as each write: a target of 1.4 becomes 1, so the bar doesn't
    // fill up early and then stand still.
    return Tweens::To<float>(i, [i] { return i->fillAmount; }, [i](float f) { i->fillAmount = Clamp01(f); }, Clamp01(to),
                             duration);
}

Tween DOCounter(Text& text, int from, int to, float duration, std::function<std::string(int)> format) {
    Text* t = &text;
    auto show = [t, format = std::move(format)](int v) { t->text = format ? format(v) : std::to_string(v); };
    // Shows the start number at once, so the old text doesn't linger until the tween's first
    // write.
    show(from);
    // The start comes from the argument, as the label holds text and not a number.
    return Tweens::To<int>(t, [from] { return from; }, show, to, duration);
}

}  // namespace Kestrune::Engine
