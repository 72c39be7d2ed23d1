/*
 * Keeps one chosen colour in the session and paints it on an image, at once or by a fade.
 * SelectBackground only stores the choice, so SetCurrentBackground has to follow it before the new
 * colour is seen.
 */
#include "game/widgets/BackgroundColorSwitcher.h"

#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "game/session/Session.h"

namespace Kestrune::UI {

using namespace Engine;

namespace {
struct SharedBackground {
    Color Chosen = Color::Clear();
};
Color& Shared() { return Session::Current().Get<SharedBackground>().Chosen; }
}  // namespace

Color BackgroundColorSwitcher::CurrentBackground() { return Shared(); }

void BackgroundColorSwitcher::Awake() {
    if (IsRandom) SetCurrentBackground();
}

void BackgroundColorSwitcher::OnDestroy() { m_Fade.Kill(); }

void BackgroundColorSwitcher::SelectBackground() {
    if (Colors.empty()) return;
    Shared() = Colors[Random::Range(0, static_cast<int>(Colors.size()))];
}

void BackgroundColorSwitcher::SetCurrentBackground() {
    Image* image = ImageRef.Get();
    if (!image) return;
    // A fade still running would go on overwriting the colour set below.
    m_Fade.Kill();
    if (!FadeTransition) {
        image->color = Shared();
        return;
    }
    // The callbacks check a Ref, so a fade step after the image is gone writes nothing.
    Ref<Image> ref(image);
    m_Fade = Tweens::To<Color>(
        image, [ref] { return ref ? ref->color : Color::Clear(); },
        [ref](Color c) {
            if (ref) ref->color = c;
        },
        Shared(), FadeDuration);
}

}  // namespace Kestrune::UI
