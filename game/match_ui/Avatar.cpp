/*
 * Shows a seat's face and coloured frame and keeps its eyes blinking. Start opens the eyes and
 * schedules the first blink; each blink shuts them, reopens them after BlinkClosedTime and
 * schedules the next, so the chain sustains itself while the avatar exists.
 */
#include "game/match_ui/Avatar.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"

namespace Kestrune {

void Avatar::SetAvatar(Engine::SpritePtr sprite) {
    // Keeps the face even when there is no image to show it on, and copies it before the sprite is
    // moved away below.
    m_Face = sprite;
    if (Engine::Image* image = AvatarImage.Get()) image->SetSprite(std::move(sprite));
}

void Avatar::SetFaceNumber(int number) {
    // A number outside Faces leaves the current face and number as they were, so Faces must be
    // filled first.
    if (number < 0 || static_cast<size_t>(number) >= Faces.size()) return;
    m_FaceNumber = number;
    SetAvatar(Faces[static_cast<size_t>(number)]);
}

void Avatar::SetColor(Enums::PlayerColor color) {
    Engine::SpritePtr frame;
    switch (color) {
        case Enums::PlayerColor::Blue: frame = BlueFrame; break;
        case Enums::PlayerColor::Red: frame = RedFrame; break;
        case Enums::PlayerColor::Green: frame = GreenFrame; break;
        case Enums::PlayerColor::Yellow: frame = YellowFrame; break;
        default: return;
    }
    m_Color = color;
    if (Engine::Image* image = FrameImage.Get()) image->SetSprite(frame);
}

bool Avatar::EyesOpen() const {
    const Engine::GameObject* open = EyeOpen.Get();
    return open && open->ActiveSelf();
}

void Avatar::SetEyes(bool open) {
    if (Engine::GameObject* g = EyeOpen.Get()) g->SetActive(open);
    if (Engine::GameObject* g = EyeClosed.Get()) g->SetActive(!open);
}

void Avatar::Start() {
    SetEyes(true);
    // Seeding from the instance id gives each avatar its own blink rhythm.
    m_Blinks.Seed(InstanceId().Packed());
    ScheduleBlink();
}

void Avatar::ScheduleBlink() {
    auto& scheduler = Engine::Runtime::Current().GetScheduler();
    // Held by handle because the avatar may be gone by the time either callback runs; both check
    // it again.
    Engine::Ref<Avatar> self(this);
    scheduler.Invoke(
        m_Blinks.Range(1.0f, 5.0f),
        [self] {
            Avatar* a = self.Get();
            if (!a) return;
            a->SetEyes(false);
            Engine::Runtime::Current().GetScheduler().Invoke(
                BlinkClosedTime,
                [self] {
                    if (Avatar* b = self.Get()) {
                        b->SetEyes(true);
                        b->ScheduleBlink();
                    }
                },
                self.Id());
        },
        InstanceId());
}

}  // namespace Kestrune
