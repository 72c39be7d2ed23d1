#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "game/common/Enums.h"
#include "game/match/AvatarView.h"

namespace Kestrune::Engine {
class Image;
}

namespace Kestrune {

// A seat's portrait: a face in a frame of the seat colour, with eyes that blink now and then.
class Avatar : public AvatarView {
public:
    static constexpr float BlinkClosedTime = 0.1f;

    Engine::Ref<Engine::Image> AvatarImage;
    Engine::Ref<Engine::GameObject> EyeOpen;
    Engine::Ref<Engine::GameObject> EyeClosed;
    Engine::Ref<Engine::Image> FrameImage;
    Engine::SpritePtr BlueFrame, RedFrame, GreenFrame, YellowFrame;

    // The match's faces, by number.
    std::vector<Engine::SpritePtr> Faces;

    void SetAvatar(Engine::SpritePtr sprite);
    int FaceNumber() const override { return m_FaceNumber; }
    void SetFaceNumber(int number) override;
    void SetColor(Enums::PlayerColor color) override;
    Enums::PlayerColor GetColor() const { return m_Color; }
    Engine::SpritePtr GetAvatarSprite() const { return m_Face; }
    bool EyesOpen() const;

protected:
    void Start() override;

private:
    void ScheduleBlink();
    void SetEyes(bool open);

    Enums::PlayerColor m_Color = Enums::PlayerColor::Blue;
    Engine::SpritePtr m_Face;
    int m_FaceNumber = -1;
    // Blinks come every few seconds of play, so they draw from a source of their own: drawn
    // from the engine's, they would shift every later bot choice by how long the match ran,
    // and a resumed match could not go on as it would have.
    Engine::RandomSource m_Blinks;
};

}  // namespace Kestrune
