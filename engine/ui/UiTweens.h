#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

// Shortcut tweens of UI components. Each is bound to the component it animates, so it stops by
// itself when that component (or its object) is destroyed; Tweens::KillTweensOf(component)
// stops it early.
namespace Kestrune::Engine {

class CanvasGroup;
class Graphic;
class Image;
class Text;

Tween DOFade(CanvasGroup& group, float to, float duration);  // group alpha
Tween DOFade(Graphic& graphic, float to, float duration);    // alpha of the graphic's colour
Tween DOColor(Graphic& graphic, Color to, float duration);
Tween DOFillAmount(Image& image, float to, float duration);
// A number counting from `from` to `to` in the label (coins after a reward); `format` turns
// the number into the text (default: the plain number).
Tween DOCounter(Text& text, int from, int to, float duration, std::function<std::string(int)> format = {});

}  // namespace Kestrune::Engine
