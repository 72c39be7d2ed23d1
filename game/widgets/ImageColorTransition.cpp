/*
 * Gives the image its start colour on enable, then fades it with one tween that Start creates and
 * OnDestroy kills.
 */
#include "game/widgets/ImageColorTransition.h"

#include "engine/tween/Tweens.h"

namespace Kestrune::Utility {

using namespace Engine;

void ImageColorTransition::Awake() { m_Image = GetComponent<Image>(); }

void ImageColorTransition::OnEnable() {
    if (Image* i = m_Image.Get()) i->color = StartColor;
}

void ImageColorTransition::Start() {
    Image* image = m_Image.Get();
    if (!image) return;
    // The callbacks test this Ref at each step, so the tween never writes to an image that is
    // gone.
    Ref<Image> ref(image);
    m_Tween = Tweens::To<Color>(
                  image, [ref] { return ref ? ref->color : Color::Clear(); },
                  [ref](Color c) {
                      if (ref) ref->color = c;
                  },
                  EndColor, Duration)
                  .SetEase(Ease);
}

void ImageColorTransition::OnDestroy() { m_Tween.Kill(); }

}  // namespace Kestrune::Utility
