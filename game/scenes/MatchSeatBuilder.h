#pragma once
#include "engine/core/GameObject.h"
#include "game/common/Enums.h"

namespace Kestrune {

class Avatar;
class Player;

// One seat's panel of the match screen: avatar with its turn timer ring, name tag, die, and the
// places of the bombs and manual-roll buttons.
class MatchSeatBuilder {
public:
    struct Parts {
        Player* player = nullptr;
        Avatar* avatar = nullptr;
    };
    static Parts Build(Engine::GameObject* canvas, Enums::PlayerId id);
    // A portrait: a face, blinking eyes and a frame in the seat colour (also the results' rows).
    static Avatar* BuildAvatar(Engine::GameObject* parent, Engine::Vec2 at);
    // Screen place of a seat: One bottom left, Two top left, Three top right, Four bottom right
    // (the board turns so that the seats' yards are there).
    static Engine::Vec2 Position(Enums::PlayerId id);
};

}  // namespace Kestrune
