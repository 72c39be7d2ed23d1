#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace Kestrune::Scriptables {

struct DiceSettingsScriptable;

// A dice design as flat pictures: the blank face, the six faces (1..6 in order), a thumbnail and
// the frames of a roll. Screens that show a die without the 3D body (the face picker of the
// manual roll) read it; the match's dice use DiceSettingsScriptable.
class DiceDataScriptable {
public:
    // The flat pictures of a design, painted in its materials.
    static DiceDataScriptable FromSettings(const DiceSettingsScriptable& settings);

    const std::string& GetId() const { return Id; }
    const Engine::SpritePtr& GetBlankFace() const { return BlankFace; }
    const Engine::SpritePtr& GetThumbnail() const { return Thumbnail; }
    Engine::Color GetForegroundColor() const { return ForegroundColor; }
    const std::vector<Engine::SpritePtr>& GetAnimationFrames() const { return AnimationFrames; }
    const std::vector<Engine::SpritePtr>& GetFaces() const { return Faces; }

    std::string Id;
    Engine::SpritePtr BlankFace;
    Engine::SpritePtr Thumbnail;
    Engine::Color ForegroundColor = Engine::Color::White();
    std::vector<Engine::SpritePtr> AnimationFrames;
    std::vector<Engine::SpritePtr> Faces;
};

}  // namespace Kestrune::Scriptables
